#pragma once
// The root of a user interface: its children are laid out in a rectangle of canvas units that covers the
// view: the screen, or the part of it the main camera's view is drawn in while it keeps clear of a banner
// (Renderer::viewport). The canvas scales its reference resolution (1280 x 720) to that: by the width,
// the height, or (matchWidthOrHeight between 0 and 1) a geometric blend of the two; on the game's 16:9
// screen all three agree. Canvases draw over the world, in sorting order.

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

#include <array>

namespace engine {

class Renderer;
struct UiBox;

class Canvas : public BehaviourOf<Canvas> {
public:
    static constexpr Vector2 kReferenceResolution{1280.0f, 720.0f};

    Vector2 referenceResolution = kReferenceResolution;
    float matchWidthOrHeight = 0.5f; // 0: by width, 1: by height
    int sortingOrder = 0;

    // Screen pixels per canvas unit for a screen of `screenSize` pixels.
    float ScaleFactor(Vector2 screenSize) const;
    float scaleFactor() const { return ScaleFactor(screenSize()); }
    // The canvas's size in canvas units (the screen over the scale factor).
    Vector2 size() const;
    // The size in screen pixels of what this canvas shows on (the render subsystem's viewport).
    Vector2 screenSize() const { return screenArea().size(); }
    // Where on the screen this canvas shows, in screen pixels from the top-left.
    Bounds screenArea() const;

    // A box in canvas units (y up from the lower-left) as its corners in screen pixels (y down from the
    // top-left): top-left, top-right, bottom-right, bottom-left, as a draw item takes them.
    std::array<Vector2, 4> ScreenCorners(const UiBox& box) const;
    // Screen pixels to canvas units.
    Vector2 ScreenToCanvas(Vector2 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Every element's corners ask for the screen and the scale: the renderer is looked up once, and the
    // scale is worked out again only when the screen or the canvas's settings change.
    mutable const Renderer* renderer_ = nullptr;
    mutable Vector2 scaledFor_{-1.0f, -1.0f}; // the screen, reference and match the scale is for
    mutable Vector2 scaledReference_;
    mutable float scaledMatch_ = 0.0f;
    mutable float scale_ = 1.0f;
};

} // namespace engine
