#pragma once
// A small ray-cast walker: walks left or right at a fixed speed, turns when something is right in front of
// it, falls under the runner's gravity and stands on what lies below. It starts when it first comes into
// view and stops and resumes with the runner.

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/raycast_hit.hpp"

namespace engine {
class BoxCollider;
class Physics;
} // namespace engine

namespace game {

class PlayerInput;

class EnemyMovement : public engine::BehaviourOf<EnemyMovement> {
public:
    // Inset box points from which the walker's rays start.
    struct EnemyRaycastOrigins {
        engine::Vector2 left;   // left edge, vertical centre
        engine::Vector2 right;  // right edge, vertical centre
        engine::Vector2 bottom; // horizontal centre, bottom edge
    };

    static constexpr float kWalkSpeed = 2.5f;

    float _skinWidth = 0.02f; // set in the scene

private:
    float gravity = 0.0f;
    engine::Vector2 velocity;

public:
    bool isGoingRight = false; // set in the scene, flipped at walls

private:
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
    engine::SceneObject* myTransform = nullptr;
    // The world's physics, kept on creation rather than looked up for each of its two rays a frame.
    engine::Physics* physics = nullptr;
    PlayerInput* playerInput = nullptr;

public:
    void OnCreate() override;
    void OnBecameVisible() override;
    void Update() override;
    void OnDestroy() override;

    void Initialize();
    void StopMovement();
    void StartMovement();

    bool moving() const { return startMovement; }
    engine::Vector2 currentVelocity() const { return velocity; }
    float currentGravity() const { return gravity; }

private:
    void UpdateRayOrigins();
    void Movement();
    void Move(engine::Vector2 deltaMovement);
    void HorizontalMovement(engine::Vector2& deltaMovement);
    void VerticalMovement(engine::Vector2& deltaMovement);
};

} // namespace game
