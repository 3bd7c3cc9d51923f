/*
 * Ties a camera to the world's Renderer: enabling adds it, disabling removes it if a Renderer is
 * still found, and main() gives null when there is none.
 */
#include "engine/render/camera.hpp"

#include "engine/core/world.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

Bounds Camera::viewBounds() const {
    return {sceneObject().position().xy(), {orthographicSize * kAspect, orthographicSize}};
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
