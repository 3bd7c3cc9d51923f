/*
 * Registers the collider with Physics on enable and withdraws it on disable or destruction,
 * whichever comes first, since Remove clears `physics_`.
 */
#include "engine/physics/collider.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

void Collider::OnEnable() {
    world().Get<Physics>().Add(*this);
}

void Collider::OnDisable() {
    if (physics_ != nullptr) {
        physics_->Remove(*this);
    }
}

void Collider::OnDestroy() {
    if (physics_ != nullptr) {
        physics_->Remove(*this);
    }
}

} // namespace engine
