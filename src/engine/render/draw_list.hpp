#pragma once
// What a frame draws, as plain data: the main camera's view and two lists of items back to front, the
// world's (in world units, y up) and the screen's (in screen pixels from the top-left, y down). The
// render subsystem builds it in the draw phase; a painter turns it into pixels when there is a target.

#include "engine/core/math.hpp"
#include "engine/render/image_store.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/text_block.hpp"

#include <array>
#include <memory>
#include <vector>

namespace engine {

struct DrawItem {
    enum class Kind : std::uint8_t { Quad, Text };
    Kind kind = Kind::Quad;
    ImageId image = kNoImage; // none: a plain quad in `color`
    PixelRect source;         // the picture's pixels to show
    Color color;              // multiplies the picture
    // The quad's corners, where the source's top-left, top-right, bottom-right and bottom-left go.
    std::array<Vector2, 4> corners;

    // Text: drawn in the axis-aligned box from corners[0] (top-left) to corners[2] (bottom-right).
    const TextBlock* text = nullptr;
    float fontSize = 0.0f;     // in the list's units
    float outlineWidth = 0.0f; // 0: no outline
    Color outlineColor = Color::Black();
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
    bool wrap = true;
};

struct DrawList {
    bool hasCamera = false;
    Bounds view; // the main camera's view in world units
    Color background = Color::Black();
    Vector2 screenSize{1280.0f, 720.0f}; // the screen the screen items were laid out for
    // Where on that screen the view is drawn, in its pixels from the top-left: all of it, or the part
    // left above or below a banner strip (see Camera::clearOfBanner). Empty: all of it.
    Bounds viewport;
    // The handle of the scene it was drawn from (0: none). A painter lets go of the pictures of a scene
    // that is no longer shown once a list of another scene comes.
    int scene = 0;
    std::vector<DrawItem> world;
    std::vector<DrawItem> screen;
    // Keeps the texts of text items alive until the next frame's list is built.
    std::vector<std::shared_ptr<const TextBlock>> texts;

    void Clear() {
        world.clear();
        screen.clear();
        texts.clear();
        hasCamera = false;
    }

    // An upright rectangle of the screen, `size` pixels from `topLeft`, showing `sprite` in `color`.
    DrawItem& AddScreenQuad(const Sprite& sprite, Color color, Vector2 topLeft, Vector2 size) {
        DrawItem& item = screen.emplace_back();
        item.image = sprite.image;
        item.source = sprite.rect;
        item.color = color;
        item.corners = {topLeft, Vector2{topLeft.x + size.x, topLeft.y}, topLeft + size,
                        Vector2{topLeft.x, topLeft.y + size.y}};
        return item;
    }
    // Bold text in an upright box of the screen, kept alive by the list until the next frame's.
    DrawItem& AddScreenText(const std::shared_ptr<const TextBlock>& text, Vector2 topLeft, Vector2 size,
                            float fontSize, TextAlignment alignment, Color color) {
        DrawItem& item = AddScreenQuad(Sprite{}, color, topLeft, size);
        item.kind = DrawItem::Kind::Text;
        item.text = text.get();
        item.fontSize = fontSize;
        item.alignment = alignment;
        item.bold = true;
        texts.push_back(text);
        return item;
    }

    // A quad of `sprite` whose local rectangle corners are mapped by `map` (local -> list space).
    template <class Map>
    void AddSprite(std::vector<DrawItem>& into, const Sprite& sprite, Color color, Map map,
                   bool flipX = false, bool flipY = false) {
        const Bounds local = sprite.localBounds();
        float left = local.min().x, right = local.max().x, bottom = local.min().y, top = local.max().y;
        if (flipX) {
            std::swap(left, right);
        }
        if (flipY) {
            std::swap(top, bottom);
        }
        DrawItem& item = into.emplace_back();
        item.image = sprite.image;
        item.source = sprite.rect;
        item.color = color;
        item.corners = {map(Vector2{left, top}), map(Vector2{right, top}), map(Vector2{right, bottom}),
                        map(Vector2{left, bottom})};
    }
};

} // namespace engine
