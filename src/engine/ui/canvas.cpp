/*
 * Converts between canvas units (y up) and screen pixels (y down). Both directions take the
 * visible area from screenArea and its scale from ScaleFactor, which share a cached renderer and a
 * cached scale. While enabled, the canvas is registered with the UiSystem.
 */
#include "engine/ui/canvas.hpp"

#include "engine/core/world.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"

#include <cmath>

namespace engine {

float Canvas::ScaleFactor(Vector2 screen) const {
    // An empty screen gets scale 1 and leaves the cache alone, which keeps log2 off zero.
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        return 1.0f;
    }
    if (screen.x == scaledFor_.x && screen.y == scaledFor_.y && referenceResolution.x == scaledReference_.x &&
        referenceResolution.y == scaledReference_.y && matchWidthOrHeight == scaledMatch_) {
        return scale_;
    }
    // Blending logarithms makes the mix geometric: 2560 x 720 against 1280 x 720 gives 1 and 0, so
    // a match of 0.5 yields 2^0.5, about 1.41.
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    scale_ = std::exp2(math::Lerp(byWidth, byHeight, math::Clamp01(matchWidthOrHeight)));
    scaledFor_ = screen;
    scaledReference_ = referenceResolution;
    scaledMatch_ = matchWidthOrHeight;
    return scale_;
}

Bounds Canvas::screenArea() const {
    if (renderer_ == nullptr) {
        // The world keeps its subsystems for its whole life, so one found stays.
        renderer_ = world().Find<Renderer>();
    }
    return renderer_ != nullptr ? renderer_->viewport()
                                : Bounds::FromMinMax({0.0f, 0.0f}, kReferenceResolution);
}

Vector2 Canvas::size() const {
    const Vector2 screen = screenSize();
    return screen / ScaleFactor(screen);
}

std::array<Vector2, 4> Canvas::ScreenCorners(const UiBox& box) const {
    // The screen area and its scale read once for all four corners.
    const Bounds area = screenArea();
    const Vector2 screen = area.size();
    const float s = ScaleFactor(screen);
    const Vector2 at = area.min();
    // The flip makes the box's max.y its top edge: at scale 1.5 in an area 1080 pixels high, max.y
    // 700 lands 30 pixels below the area's top.
    const Vector2 topLeft{at.x + box.min.x * s, at.y + screen.y - box.max.y * s};
    const Vector2 bottomRight{at.x + box.max.x * s, at.y + screen.y - box.min.y * s};
    return {topLeft, Vector2{bottomRight.x, topLeft.y}, bottomRight, Vector2{topLeft.x, bottomRight.y}};
}

Vector2 Canvas::ScreenToCanvas(Vector2 q) const {
    const Bounds area = screenArea();
    const Vector2 screen = area.size();
    const float s = ScaleFactor(screen);
    const Vector2 at = area.min();
    // Undoes ScreenCorners: offset first, then flip, then scale.
    return {(q.x - at.x) / s, (screen.y - (q.y - at.y)) / s};
}

void Canvas::OnEnable() {
    // Forces a fresh lookup at the next screenArea call.
    renderer_ = nullptr;
    world().Get<UiSystem>().Add(*this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = world().Find<UiSystem>()) {
        ui->Remove(*this);
    }
}

} // namespace engine
