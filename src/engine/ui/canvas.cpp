#include "engine/ui/canvas.hpp"

#include "engine/core/world.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui_system.hpp"

#include <cmath>

namespace engine {

float Canvas::ScaleFactor(Vector2 screen) const {
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        return 1.0f;
    }
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(math::Lerp(byWidth, byHeight, math::Clamp01(matchWidthOrHeight)));
}

Vector2 Canvas::screenSize() const {
    const Renderer* r = world().Find<Renderer>();
    return r != nullptr ? r->screenSize() : kReferenceResolution;
}

Vector2 Canvas::size() const {
    const Vector2 screen = screenSize();
    return screen / ScaleFactor(screen);
}

Vector2 Canvas::CanvasToScreen(Vector2 p) const {
    const Vector2 screen = screenSize();
    const float s = ScaleFactor(screen);
    return {p.x * s, screen.y - p.y * s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 q) const {
    const Vector2 screen = screenSize();
    const float s = ScaleFactor(screen);
    return {q.x / s, (screen.y - q.y) / s};
}

void Canvas::OnEnable() {
    world().Get<UiSystem>().Add(*this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = world().Find<UiSystem>()) {
        ui->Remove(*this);
    }
}

} // namespace engine
