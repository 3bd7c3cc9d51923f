#pragma once
// The tutorial's walker: the level walker's ray-cast walk, tied to the tutorial runner. It is set up
// before its first frame, starts walking left once it has been seen, and walks only while the runner
// moves, so it stands still whenever a pop-up has frozen the runner. It turns only when its face touches
// something; it neither stops for good nor faces the way it walks.

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/raycast_hit.hpp"

namespace engine {
class BoxCollider;
class Physics;
} // namespace engine

namespace game {

class EnemyTutorialMovement : public engine::BehaviourOf<EnemyTutorialMovement> {
public:
    // Inset box points from which the walker's rays start.
    struct EnemyRaycastOrigins {
        engine::Vector2 left;   // left edge, vertical centre
        engine::Vector2 right;  // right edge, vertical centre
        engine::Vector2 bottom; // horizontal centre, bottom edge
    };

    static constexpr float kWalkSpeed = 2.5f;
    // How far ahead the walker looks; it turns only at what lies within the skin of its face.
    static constexpr float kForwardRayLength = 1.0f;

    float _skinWidth = 0.02f; // set in the scene

private:
    float gravity = 0.0f;
    engine::Vector2 velocity;
    // Every tutorial walker starts walking left.
    bool isGoingRight = false;
    float horizontalSpeed = 0.0f;
    engine::Bounds modifiedBounds;
    engine::BoxCollider* boxCollider = nullptr;
    engine::Vector2 rayOrigin;
    engine::Vector2 rayDirection;
    EnemyRaycastOrigins _raycastOrigins;
    engine::RaycastHit _raycastHit;

public:
    engine::LayerMask movementMask; // set in the scene: what it turns at and stands on

private:
    bool startMovement = false;
    // The world's physics, kept at set-up rather than looked up for each of its two rays a frame.
    engine::Physics* physics = nullptr;

public:
    void Start() override;
    void OnBecameVisible() override;
    void Update() override;

    bool seen() const { return startMovement; }
    bool goingRight() const { return isGoingRight; }
    engine::Vector2 currentVelocity() const { return velocity; }
    float currentGravity() const { return gravity; }

private:
    void Initialize();
    void UpdateRayOrigins();
    void Movement();
    void Move(engine::Vector2 deltaMovement);
    void HorizontalMovement(engine::Vector2& deltaMovement);
    void VerticalMovement(engine::Vector2& deltaMovement);
};

} // namespace game
