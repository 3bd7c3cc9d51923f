#include "engine/render/camera.hpp"

#include "engine/core/world.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

Bounds Camera::viewBounds() const {
    return {sceneObject().position().xy(), {orthographicSize * kAspect, orthographicSize}};
}

Vector2 Camera::WorldToScreenPoint(Vector2 world, Vector2 screenSize) const {
    const Bounds view = viewBounds();
    const Vector2 lo = view.min();
    const Vector2 size = view.size();
    return {(world.x - lo.x) / size.x * screenSize.x, (1.0f - (world.y - lo.y) / size.y) * screenSize.y};
}

Vector2 Camera::ScreenToWorldPoint(Vector2 screen, Vector2 screenSize) const {
    const Bounds view = viewBounds();
    const Vector2 lo = view.min();
    const Vector2 size = view.size();
    return {lo.x + screen.x / screenSize.x * size.x, lo.y + (1.0f - screen.y / screenSize.y) * size.y};
}

Camera* Camera::main(World& world) {
    const Renderer* r = world.Find<Renderer>();
    return r != nullptr ? r->mainCamera() : nullptr;
}

void Camera::OnEnable() {
    world().Get<Renderer>().Add(*this);
}

void Camera::OnDisable() {
    if (Renderer* r = world().Find<Renderer>()) {
        r->Remove(*this);
    }
}

} // namespace engine
