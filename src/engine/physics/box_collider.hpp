#pragma once
// An axis-aligned box collider: `size` and `offset` in the object's own units; the world box follows the
// object's position and lossy scale (a rotation turns the offset, never the box).

#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

class BoxCollider : public BehaviourOf<BoxCollider, Collider> {
public:
    BoxCollider() = default;
    // A copy takes the settings, never the shape.
    BoxCollider(const BoxCollider& o) : BehaviourOf(o), size(o.size), offset(o.offset) {}

    Vector2 size{1, 1};
    Vector2 offset{0, 0};

    // The world box, where the object is now.
    Bounds bounds() const;

protected:
    void AddShapes(Physics& physics) override;
    bool SyncShapes(Physics& physics) override;
    void RemoveShapes(Physics& physics) override;

private:
    ShapeId shape_ = kNoShape;
    // What the shape was made from, to skip boxes that did not change.
    std::uint64_t seenVersion_ = 0;
    Vector2 seenSize_;
    Vector2 seenOffset_;
    Bounds placed_;
};

} // namespace engine
