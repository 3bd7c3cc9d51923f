/*
 * Keeps one box shape in the physics in step with its object and settings. AddShapes creates it
 * and records what it was made from. SyncShapes compares against that record and moves the shape
 * only when the world box differs.
 */
#include "engine/physics/box_collider.hpp"

#include <cmath>

namespace engine {

Bounds BoxCollider::bounds() const {
    const SceneObject& o = sceneObject();
    const Vector3 scale = o.lossyScale();
    const Vector2 center = o.TransformPoint(offset);
    // A mirrored scale must not give negative extents: size 2 at scale -3 gives 3.
    return {center, {std::abs(size.x * scale.x) * 0.5f, std::abs(size.y * scale.y) * 0.5f}};
}

void BoxCollider::AddShapes(Physics& physics) {
    seenVersion_ = sceneObject().transformVersion();
    seenSize_ = size;
    seenOffset_ = offset;
    placed_ = bounds();
    shape_ = physics.CreateBox(*this, placed_, 0);
}

bool BoxCollider::SyncShapes(Physics& physics) {
    const std::uint64_t version = sceneObject().transformVersion();
    if (version == seenVersion_ && size == seenSize_ && offset == seenOffset_) {
        return false;
    }
    seenVersion_ = version;
    seenSize_ = size;
    seenOffset_ = offset;
    const Bounds now = bounds();
    if (now.center == placed_.center && now.extents == placed_.extents) {
        return false;
    }
    placed_ = now;
    physics.MoveBox(shape_, placed_);
    return true;
}

void BoxCollider::RemoveShapes(Physics& physics) {
    physics.DestroyShape(shape_);
    // Physics reuses freed ids, so a kept one could later name another collider's shape.
    shape_ = kNoShape;
}

} // namespace engine
