#include "game/level/enemy_movement.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "game/player/player_input.hpp"

namespace game {

void EnemyMovement::OnCreate() {
    myTransform = &sceneObject();
    physics = &world().Get<engine::Physics>();
}

void EnemyMovement::OnBecameVisible() {
    Initialize();
}

void EnemyMovement::Initialize() {
    // The runner's gravity as it is now: 0 if no runner has been set up since the program started.
    gravity = PlayerInput::normalGravity;
    velocity = {0.0f, 0.0f};
    horizontalSpeed = kWalkSpeed;
    boxCollider = sceneObject().GetBehaviour<engine::BoxCollider>();
    velocity.x = isGoingRight ? horizontalSpeed : -horizontalSpeed;

    PlayerInput* found = world().FindObjectOfType<PlayerInput>();
    // Subscribed once per runner, not at every sighting: seen again, its handlers are in place already
    // (adding them anew would also allocate each time the enemy comes back into view).
    if (found != nullptr && found != playerInput) {
        found->onPlayerStopped.Add(this, &EnemyMovement::StopMovement);
        found->onPlayerStarted.Add(this, &EnemyMovement::StartMovement);
    }
    playerInput = found;
    startMovement = true;
}

void EnemyMovement::StopMovement() {
    startMovement = false;
}
void EnemyMovement::StartMovement() {
    startMovement = true;
}

void EnemyMovement::Update() {
    if (startMovement) {
        Movement();
    }
}

void EnemyMovement::Movement() {
    const float dt = time().deltaTime;
    velocity.y -= gravity * dt;
    velocity.x = isGoingRight ? horizontalSpeed : -horizontalSpeed;
    Move({velocity.x * dt, velocity.y * dt});
    // The pictures face left at rotation 0. Turned only when it changes: setting the same angles again
    // would tell every follower of the transform that it moved.
    const engine::Vector3 facing{0.0f, isGoingRight ? 180.0f : 0.0f, 0.0f};
    if (!(myTransform->eulerAngles() == facing)) {
        myTransform->SetEulerAngles(facing);
    }
}

void EnemyMovement::Move(engine::Vector2 deltaMovement) {
    engine::Vector2 d = deltaMovement;
    UpdateRayOrigins();
    HorizontalMovement(d);
    VerticalMovement(d);
    myTransform->Translate({d.x, d.y, 0.0f});
}

void EnemyMovement::UpdateRayOrigins() {
    modifiedBounds = boxCollider->bounds();
    modifiedBounds.Expand(-2.0f * _skinWidth);
    _raycastOrigins.left = {modifiedBounds.min().x, modifiedBounds.center.y};
    _raycastOrigins.right = {modifiedBounds.max().x, modifiedBounds.center.y};
    _raycastOrigins.bottom = {modifiedBounds.center.x, modifiedBounds.min().y};
}

void EnemyMovement::HorizontalMovement(engine::Vector2& /*deltaMovement*/) {
    rayOrigin = isGoingRight ? _raycastOrigins.right : _raycastOrigins.left;
    rayDirection = isGoingRight ? engine::Vector2{1.0f, 0.0f} : engine::Vector2{-1.0f, 0.0f};
    _raycastHit = physics->Raycast(rayOrigin, rayDirection, 4.0f * _skinWidth, movementMask);
    // The turn takes effect from the next frame; this frame's step is not shortened.
    if (_raycastHit) {
        isGoingRight = !isGoingRight;
    }
}

void EnemyMovement::VerticalMovement(engine::Vector2& d) {
    rayOrigin = _raycastOrigins.bottom;
    rayDirection = {0.0f, -1.0f};
    _raycastHit = physics->Raycast(rayOrigin, rayDirection, 1.0f, movementMask);
    if (!_raycastHit) {
        return;
    }
    // Ground within a unit below: step straight onto it and restart the fall from rest.
    d.y = _raycastHit.point.y - rayOrigin.y;
    d.y -= _skinWidth * engine::math::Sign(d.y);
    if (d.y <= _skinWidth) {
        velocity.y = 0.0f;
    }
}

void EnemyMovement::OnDestroy() {
    // Only if the runner is still there: the whole scene may be going.
    if (PlayerInput* player = world().FindObjectOfType<PlayerInput>()) {
        player->onPlayerStopped.Remove(this, &EnemyMovement::StopMovement);
        player->onPlayerStarted.Remove(this, &EnemyMovement::StartMovement);
    }
}

} // namespace game
