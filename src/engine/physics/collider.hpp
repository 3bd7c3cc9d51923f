#pragma once
// Base of every 2D collider behaviour. A collider takes part in ray casts and trigger contacts while it is
// enabled and its object is active: it registers its shapes with the Physics subsystem in OnEnable and
// withdraws them in OnDisable (and so when its object is deactivated or destroyed).

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/physics.hpp"

#include <atomic>
#include <cstdint>
#include <limits>

namespace engine {

class Physics;

// A collider's trigger flag: read and set as a bool. Every setting anywhere is counted, so that the physics
// can tell that no flag has changed without looking at every collider before a ray.
class TriggerFlag {
public:
    TriggerFlag() = default;
    TriggerFlag(const TriggerFlag& o) : value_(o.value_) { Count(); }
    TriggerFlag& operator=(bool value) {
        value_ = value;
        Count();
        return *this;
    }
    TriggerFlag& operator=(const TriggerFlag& o) { return *this = o.value_; }
    operator bool() const { return value_; }

    // How many times any flag has been set.
    static std::uint64_t settings() { return settings_.load(std::memory_order_relaxed); }

private:
    static void Count() { settings_.fetch_add(1, std::memory_order_relaxed); }

    bool value_ = false;
    static inline std::atomic<std::uint64_t> settings_{0};
};

class Collider : public Behaviour {
public:
    Collider() = default;
    Collider(const Collider& o) : Behaviour(o), isTrigger(o.isTrigger) {}

    // A trigger reports contacts and is never met by rays.
    TriggerFlag isTrigger;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    friend class Physics;

    // The physics the collider's shapes are in while it is registered, else null.
    Physics* physics() const { return physics_; }

    // Creates the collider's shapes in `physics` where its object is now.
    virtual void AddShapes(Physics& physics) = 0;
    // Follows the object if it moved or changed size since the last call; true when shapes moved.
    virtual bool SyncShapes(Physics& physics) = 0;
    virtual void RemoveShapes(Physics& physics) = 0;
    // Whether SyncShapes must run before every ray even when the object has not moved (a collider still
    // waiting for something it needs). Asked after each SyncShapes.
    virtual bool SyncEveryQuery() const { return false; }
    // Whether rays find this collider's solid shapes through ShapesNear instead of the broad-phase tree
    // (a grid answers "what is near this ray" at once). Fixed for the collider's life.
    virtual bool FindsOwnShapes() const { return false; }
    // Visits at least every shape whose box meets the world box from `lower` to `upper`, in no set order.
    virtual void ShapesNear(Vector2 /*lower*/, Vector2 /*upper*/, ShapeVisitor& /*visitor*/) const {}
    // Whether a ray's hit on shape `shapeKey` at `point` with `normal` lies on a face shared with another
    // of this collider's shapes (inside the solid, not a surface).
    virtual bool IsInnerFace(std::uint32_t /*shapeKey*/, Vector2 /*point*/, Vector2 /*normal*/) const {
        return false;
    }
    // For a collider that finds its own shapes: a world box such that ShapesNear visits nothing for an
    // area wholly outside it (rays then pass the collider without asking). Everywhere until set.
    void SetShapesReach(Vector2 lower, Vector2 upper) {
        reachLower_ = lower;
        reachUpper_ = upper;
    }
    bool OutOfReach(Vector2 lower, Vector2 upper) const {
        return lower.x > reachUpper_.x || upper.x < reachLower_.x || lower.y > reachUpper_.y ||
               upper.y < reachLower_.y;
    }

private:
    Physics* physics_ = nullptr;  // where the shapes are, while registered
    std::uint32_t physicsId_ = 0; // this registration's number: contacts are keyed by it
    std::uint32_t slot_ = 0;      // place in the physics' collider list
    bool moved_ = false;          // shapes moved, appeared or changed meaning: contacts are re-found
    bool reshaped_ = false;       // some shapes came or went: this collider's contacts are re-checked
    int lastLayer_ = 0;
    bool lastTrigger_ = false;
    Vector2 reachLower_{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    Vector2 reachUpper_{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
};

} // namespace engine
