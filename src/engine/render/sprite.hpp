#pragma once
// A sprite: a rectangle of a picture with a pivot and a pixels-per-unit scale, or a plain coloured box
// when it has no picture. Plain value; copying is cheap.

#include "engine/core/math.hpp"
#include "engine/render/image_store.hpp"

#include <string_view>

namespace engine {

// A rectangle in a picture's pixels, from its top-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

struct Sprite {
    ImageId image = kNoImage; // kNoImage: a plain box of the rectangle's size
    PixelRect rect;
    Vector2 pivot{0.5f, 0.5f}; // normalised within the rectangle, (0, 0) its bottom-left corner
    float pixelsPerUnit = 64.0f;

    // An empty sprite draws nothing.
    explicit operator bool() const { return rect.w > 0 && rect.h > 0; }
    bool plain() const { return image == kNoImage; }
    // Size in world units.
    Vector2 size() const {
        return {static_cast<float>(rect.w) / pixelsPerUnit, static_cast<float>(rect.h) / pixelsPerUnit};
    }
    // The rectangle in the sprite's local space (world units, pivot at the origin).
    Bounds localBounds() const {
        const Vector2 s = size();
        return Bounds::FromMinMax({-pivot.x * s.x, -pivot.y * s.y},
                                  {(1 - pivot.x) * s.x, (1 - pivot.y) * s.y});
    }
    constexpr bool operator==(const Sprite&) const = default;

    // The sprite `name` of the sheet content/art/<sheet>.atlas.xml; empty (with one error line) when the
    // sheet or the sprite is missing.
    static Sprite Find(std::string_view sheet, std::string_view name);
    // A whole picture, content/art/<name>.png, pivot at its centre.
    static Sprite Picture(std::string_view name, float pixelsPerUnit = 64.0f);
    // A plain box `size` world units large.
    static Sprite Plain(Vector2 size, Vector2 pivot = {0.5f, 0.5f});
};

} // namespace engine
