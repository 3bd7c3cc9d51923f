#pragma once
// 2D collision queries: ray casts against layer masks, trigger contacts and the layer collision matrix.
// Reached as world.Get<engine::Physics>(). Nothing here simulates bodies: colliders are shapes that move
// with their scene objects, kept in a broad-phase tree (Box2D's dynamic tree and polygon shapes); rays
// look a tile map's cells up in its grid instead.
//
// Ray casts:
//  - report the first surface along the ray within `distance` (the hit nearest the origin);
//  - never report a shape the ray starts inside, or on whose surface it starts: a character's own box
//    and the ground a falling character has already sunk into this frame do not stop it;
//  - never report faces shared by two solid tiles of the same tile map (the inside of the ground), so a ray
//    that starts inside ground goes on to the next real surface;
//  - never report trigger colliders;
//  - test the mask against the layer of the hit collider's scene object;
//  - see every collider where its object is now: colliders whose objects moved since the last query are
//    brought up to date before the ray is cast, and only those. A collider's layer counts as it is now.
//    A changed trigger flag is seen once anything has moved, or at the frame's contact pass; changing an
//    older box's size or offset without moving its object is seen at that pass (boxes added since that
//    pass are checked before every ray).
//
// Trigger contacts (in AfterUpdate, see world.hpp): when two registered colliders on different objects
// begin to overlap (touching counts), at least one of them a trigger, and their layers do not ignore each
// other, every active and enabled behaviour of the first object gets OnTriggerEnter(second collider) and
// then every one of the second gets OnTriggerEnter(first collider), once per contact start; the first is
// the one registered earlier. A contact ends when the two stop overlapping, when either collider is
// disabled or its object deactivated or destroyed, or when their layers come to ignore each other;
// overlapping again starts a new contact. Tile-map colliders take part like any other.

#include "engine/core/math.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/physics/raycast_hit.hpp"

#include <cstdint>
#include <memory>

namespace engine {

class Collider;

// A shape of a collider inside the physics; -1 for none.
using ShapeId = std::int32_t;
inline constexpr ShapeId kNoShape = -1;

// Handed the shapes a collider finds for itself near a ray (see Collider::ShapesNear).
class ShapeVisitor {
public:
    virtual void Visit(ShapeId shape) = 0;

protected:
    ~ShapeVisitor() = default;
};

class Physics : public Subsystem {
public:
    Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;
    ~Physics() override;

    int Order() const override { return -50; }

    // The first non-trigger collider in `mask` met by the ray from `origin` along `direction` (need not be
    // a unit vector) within `distance`; no hit for a zero direction or a distance that is not positive.
    RaycastHit Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) const;

    // The layer collision matrix for trigger contacts: by default every layer meets every layer.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // Trigger contacts: see above.
    void AfterUpdate(World& world) override;

    // Counts for tests and benchmarks.
    int colliderCount() const;
    int shapeCount() const;
    int contactCount() const;

    // --- For colliders ---
    void Add(Collider& collider);
    void Remove(Collider& collider);
    // Shapes in world coordinates; `key` is the collider's own number for the shape (a tile map's cell).
    ShapeId CreateBox(Collider& owner, const Bounds& box, std::uint32_t key);
    // A convex polygon of 3 to 8 points in counter-clockwise order.
    ShapeId CreatePolygon(Collider& owner, const Vector2* points, int count, std::uint32_t key);
    void MoveBox(ShapeId shape, const Bounds& box);
    void DestroyShape(ShapeId shape);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
