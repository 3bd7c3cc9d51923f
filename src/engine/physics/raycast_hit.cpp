/*
 * Reaches a hit's scene object through its collider, out of line because the header only
 * forward-declares Collider.
 */
#include "engine/physics/raycast_hit.hpp"

#include "engine/physics/collider.hpp"

namespace engine {

SceneObject& RaycastHit::sceneObject() const {
    return collider->sceneObject();
}

} // namespace engine
