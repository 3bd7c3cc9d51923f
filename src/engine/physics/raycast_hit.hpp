#pragma once
// The result of a ray cast: where and how the ray met a collider. A plain value; no hit when `collider` is
// null.

#include "engine/core/math.hpp"

namespace engine {

class Collider;
class SceneObject;

struct RaycastHit {
    Vector2 point;      // world point where the ray met the surface
    Vector2 normal;     // unit surface normal at the point, facing the ray
    float distance = 0; // from the ray's origin to the point, in world units
    float fraction = 0; // distance / the ray's length
    Collider* collider = nullptr;

    explicit operator bool() const { return collider != nullptr; }
    // The scene object of the collider that was hit (its tag and layer); only for a hit.
    SceneObject& sceneObject() const;
};

} // namespace engine
