/*
 * Moves a walking enemy by its own arithmetic, using physics only for raycasts. Start caches the
 * collider and the physics service; after that, each active frame turns speed and gravity into a
 * displacement, checks ahead and below with rays, corrects the vertical part and translates the
 * object. Walking needs both the enemy to have been visible and the shared player-started flag to
 * be set.
 */
#include "game/tutorial/enemy_tutorial_movement.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "game/player/player_input.hpp"
#include "game/tutorial/player_tutorial_input.hpp"

namespace game {

void EnemyTutorialMovement::Start() {
    Initialize();
}

void EnemyTutorialMovement::Initialize() {
    // The level runner's gravity once a level has been played, else the tutorial runner's.
    gravity =
        PlayerInput::normalGravity > 0.0f ? PlayerInput::normalGravity : PlayerTutorialInput::normalGravity;
    velocity = {0.0f, 0.0f};
    horizontalSpeed = kWalkSpeed;
    // Both are used without checks on every step, so this must run before the first Movement, and
    // the object needs a box collider.
    boxCollider = sceneObject().GetBehaviour<engine::BoxCollider>();
    physics = &world().Get<engine::Physics>();
}

void EnemyTutorialMovement::OnBecameVisible() {
    // Nothing here lowers this again, so an enemy seen once keeps walking off screen.
    startMovement = true;
}

void EnemyTutorialMovement::Update() {
    if (startMovement && PlayerTutorialInput::playerStarted) {
        Movement();
    }
}

void EnemyTutorialMovement::Movement() {
    const float dt = time().deltaTime;
    velocity.x = isGoingRight ? horizontalSpeed : -horizontalSpeed;
    velocity.y -= gravity * dt;
    Move({velocity.x * dt, velocity.y * dt});
}

void EnemyTutorialMovement::Move(engine::Vector2 deltaMovement) {
    engine::Vector2 d = deltaMovement;
    // Must come before the two casts, which would otherwise start from the previous frame's
    // position.
    UpdateRayOrigins();
    HorizontalMovement(d);
    VerticalMovement(d);
    sceneObject().Translate({d.x, d.y, 0.0f});
}

void EnemyTutorialMovement::UpdateRayOrigins() {
    modifiedBounds = boxCollider->bounds();
    // Taking two skin widths off the size draws each side in by one, so the rays start just inside
    // the collider.
    modifiedBounds.Expand(-2.0f * _skinWidth);
    _raycastOrigins.left = {modifiedBounds.min().x, modifiedBounds.center.y};
    _raycastOrigins.right = {modifiedBounds.max().x, modifiedBounds.center.y};
    _raycastOrigins.bottom = {modifiedBounds.center.x, modifiedBounds.min().y};
}

void EnemyTutorialMovement::HorizontalMovement(engine::Vector2& /*deltaMovement*/) {
    rayOrigin = isGoingRight ? _raycastOrigins.right : _raycastOrigins.left;
    rayDirection = isGoingRight ? engine::Vector2{1.0f, 0.0f} : engine::Vector2{-1.0f, 0.0f};
    _raycastHit = physics->Raycast(rayOrigin, rayDirection, kForwardRayLength, movementMask);
    // Only a touch turns it: something merely ahead does not. The turn takes effect from the next frame.
    if (_raycastHit && _raycastHit.distance <= _skinWidth) {
        isGoingRight = !isGoingRight;
    }
}

void EnemyTutorialMovement::VerticalMovement(engine::Vector2& d) {
    rayOrigin = _raycastOrigins.bottom;
    rayDirection = {0.0f, -1.0f};
    _raycastHit = physics->Raycast(rayOrigin, rayDirection, 1.0f, movementMask);
    // Without ground in reach the gravity step stands, and the fall speed keeps growing.
    if (!_raycastHit) {
        return;
    }
    // Ground within a unit below: step straight onto it and restart the fall from rest.
    d.y = _raycastHit.point.y - rayOrigin.y;
    // Stops one skin width short, because the ray began that far inside. With a skin of 0.02 and
    // ground 0.5 below the origin, -0.5 becomes -0.48, which rests the collider's real bottom on
    // the ground.
    d.y -= _skinWidth * engine::math::Sign(d.y);
    if (d.y <= _skinWidth) {
        velocity.y = 0.0f;
    }
}

} // namespace game
