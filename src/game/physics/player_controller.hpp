#pragma once
// Moves the player character through the level without rigid-body dynamics: each move sweeps rays out of
// an inset copy of the character's box in the direction of motion, shortens the displacement at the first
// surface met, puts the box on the ground under its new position (slopes are climbed, never sunk into),
// records what the character touches and raises hit events for what it ran into.

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "game/physics/character_collision_state.hpp"

namespace engine {
class Physics;
}

namespace game {

class PlayerController : public engine::BehaviourOf<PlayerController> {
    // A hit normal with more upward part than this belongs to a floor or slope, not a wall.
    static constexpr float kFacesUp = 0.01f;
    // Columns of tiles narrower than this under the box edge are its face touching a wall.
    static constexpr float kNarrowestColumn = 1e-4f;

public:
    engine::Event<engine::RaycastHit> onTopHit;           // the second upward ray hit something
    engine::Event<engine::RaycastHit> onBottomHit;        // a downward ray hit layer 10 or 15
    engine::Event<engine::RaycastHit> onRightHit;         // a sideways ray hit a small obstacle
    engine::Event<engine::Collider&> onTriggerEnterEvent; // a trigger contact of the character began

    engine::BoxCollider* boxCollider = nullptr;
    int totalHorizontalRays = 8; // 2 to 20, spread over the box height

private:
    float _verticalDistanceBetweenRays = 0.0f;

public:
    int totalVerticalRays = 4; // 2 to 20, spread over the box width

private:
    float _horizontalDistanceBetweenRays = 0.0f;
    engine::Vector2 rayCastPoint;
    engine::Vector2 rayDirection;
    engine::Vector2 initialRayOrigin;
    bool isGoingUp = false;
    bool isGoingRight = false;
    float rayCastDistance = 0.0f;
    float hitAngle = 0.0f;
    engine::RaycastHit _raycastHit;
    CharacterRaycastOrigins _raycastOrigins;
    engine::Bounds modifiedBounds;
    engine::LayerMask currentMask;
    // The ground the box must never end inside: the scene's platforms without the one-way ones, which
    // the runner passes up through.
    engine::LayerMask solidGroundMask;
    // The world's physics, kept at set-up rather than looked up for each of a move's rays.
    engine::Physics* physics = nullptr;

public:
    CharacterCollisionState2D collisionState;

private:
    float _skinWidth = 0.02f; // 0.001 to 0.3

public:
    engine::LayerMask platformMask;       // solid ground; set-up adds the one-way platforms
    engine::LayerMask triggerMask;        // the layers the character's collider may touch at all
    engine::LayerMask oneWayPlatformMask; // platforms that can be passed from below
    engine::LayerMask horizontalMask;     // walls; set-up adds the scene's platformMask
    engine::LayerMask enemyMask;          // enemies: in downward sweeps only
    engine::LayerMask obstacleMask;       // obstacles the character bounces off: in downward sweeps only
    float speed = 0.0f;                   // horizontal displacement of the last move per second

    float skinWidth() const { return _skinWidth; }
    void SetSkinWidth(float skin) {
        _skinWidth = skin;
        recalculateDistanceBetweenRays();
    }

    void InitializeController();
    void recalculateDistanceBetweenRays();
    void Move(engine::Vector2 deltaMovement);
    void HorizontalMovement(engine::Vector2& deltaMovement);
    void VerticalMovement(engine::Vector2& deltaMovement);

    void OnTriggerEnter(engine::Collider& other) override;

private:
    void recalculateBounds();
    // Puts the box on the ground under its new position when the move would leave it inside.
    void HandleSlope(engine::Vector2& deltaMovement);
    // The surface the last sideways ray met is ground the runner can climb onto this move.
    bool IsGroundAhead(engine::Vector2 deltaMovement) const;
    // The highest ground the box can climb onto this move.
    float ClimbLimit(engine::Vector2 deltaMovement) const;
    engine::RaycastHit Cast(engine::Vector2 origin, float distance, engine::LayerMask mask) const;
};

} // namespace game
