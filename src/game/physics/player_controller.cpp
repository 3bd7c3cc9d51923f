#include "game/physics/player_controller.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "game/physics/layers.hpp"

#include <cmath>

namespace game {

using engine::LayerMask;
using engine::Vector2;

void PlayerController::InitializeController() {
    horizontalMask |= platformMask;
    platformMask |= oneWayPlatformMask;
    solidGroundMask = platformMask & ~oneWayPlatformMask;
    boxCollider = sceneObject().GetBehaviour<engine::BoxCollider>();
    recalculateDistanceBetweenRays();

    _raycastOrigins = {};
    collisionState = {};

    // The character's collider only ever reports contacts with the layers of triggerMask.
    physics = &world().Get<engine::Physics>();
    const int ownLayer = sceneObject().layer();
    for (int layer = 0; layer < 32; ++layer) {
        if (!triggerMask.Contains(layer)) {
            physics->IgnoreLayerCollision(ownLayer, layer);
        }
    }
}

void PlayerController::recalculateDistanceBetweenRays() {
    if (boxCollider == nullptr) {
        return;
    }
    const engine::Vector3 scale = sceneObject().localScale();
    const float height = boxCollider->size.y * std::abs(scale.y) - 2.0f * _skinWidth;
    _verticalDistanceBetweenRays = height / static_cast<float>(totalHorizontalRays - 1);
    const float width = boxCollider->size.x * std::abs(scale.x) - 2.0f * _skinWidth;
    _horizontalDistanceBetweenRays = width / static_cast<float>(totalVerticalRays - 1);
}

void PlayerController::recalculateBounds() {
    modifiedBounds = boxCollider->bounds();
    modifiedBounds.Expand(-2.0f * _skinWidth);
    _raycastOrigins.topLeft = {modifiedBounds.min().x, modifiedBounds.max().y};
    _raycastOrigins.bottomRight = {modifiedBounds.max().x, modifiedBounds.min().y};
    _raycastOrigins.bottomLeft = {modifiedBounds.min().x, modifiedBounds.min().y};
}

void PlayerController::Move(Vector2 deltaMovement) {
    Vector2 d = deltaMovement;

    collisionState.wasGroundedLastFrame = collisionState.below;
    collisionState.reset();

    recalculateBounds();

    // The wanted displacement decides the facing, before any sweep shortens it.
    if (d.x != 0.0f) {
        collisionState.faceDirection = d.x > 0.0f ? 1 : -1;
    }

    HorizontalMovement(d);
    VerticalMovement(d);

    // Whether or not a sideways ray saw a slope: after falling onto one, or running down into one, the
    // rays may have started inside it and missed it.
    HandleSlope(d);

    sceneObject().Translate({d.x, d.y, 0.0f});

    // A move in a frame of no time (a stopped clock) tells nothing of the speed: it keeps its last value,
    // as it does while nothing moves the runner.
    const float dt = time().deltaTime;
    if (dt > 0.0f) {
        speed = d.x / dt;
    }
}

engine::RaycastHit PlayerController::Cast(Vector2 origin, float distance, LayerMask mask) const {
    return physics->Raycast(origin, rayDirection, distance, mask);
}

void PlayerController::HorizontalMovement(Vector2& d) {
    isGoingRight = d.x >= 0.0f;
    rayCastDistance = std::abs(d.x) + _skinWidth;
    rayDirection = isGoingRight ? Vector2{1.0f, 0.0f} : Vector2{-1.0f, 0.0f};

    initialRayOrigin = isGoingRight ? _raycastOrigins.bottomRight : _raycastOrigins.bottomLeft;
    // Falling: probe at the height the character will have after this frame's fall.
    if (!isGoingUp) {
        initialRayOrigin.y += d.y;
    }

    for (int i = 0; i < totalHorizontalRays; ++i) {
        rayCastPoint = {initialRayOrigin.x,
                        initialRayOrigin.y + static_cast<float>(i) * _verticalDistanceBetweenRays};
        _raycastHit = Cast(rayCastPoint, rayCastDistance, horizontalMask);
        if (!_raycastHit) {
            continue;
        }

        // Small obstacles do not stop the character sideways; the player decides what happens.
        if (_raycastHit.sceneObject().CompareTag("SmallObstacleTileMap")) {
            onRightHit.Raise(_raycastHit);
            collisionState.right = false;
            return;
        }

        // A slope the runner stands on or climbs does not stop it: it keeps the whole stride and is put on
        // the slope afterwards (HandleSlope). Any ray may meet it: while falling the lower rays can start
        // inside the slope and miss it.
        hitAngle = Vector2::Angle(_raycastHit.normal, rayDirection);
        if (hitAngle < 180.0f && IsGroundAhead(d)) {
            collisionState.movingUpSlope = true;
            continue;
        }

        d.x = _raycastHit.point.x - rayCastPoint.x;
        rayCastDistance = std::abs(d.x);
        d.x -= _skinWidth * engine::math::Sign(d.x);

        if (isGoingRight) {
            collisionState.right = true;
        } else {
            collisionState.left = true;
        }
    }
}

bool PlayerController::IsGroundAhead(Vector2 d) const {
    const Vector2 n = _raycastHit.normal;
    if (!(n.y > kFacesUp)) {
        return false;
    }
    // Where the surface met is under the box's front edge after the whole stride, were it to go on
    // straight: a slope under the box is no higher there than the stride can climb; one that starts
    // higher up (a slope at head height, over a wall) stops the runner like a wall.
    const float front = rayCastPoint.x + _skinWidth * rayDirection.x + d.x;
    const float surface = _raycastHit.point.y - n.x / n.y * (front - _raycastHit.point.x);
    return surface <= ClimbLimit(d);
}

float PlayerController::ClimbLimit(Vector2 d) const {
    // A box clear of 45-degree ground can meet no ground higher than this under its new position.
    return modifiedBounds.min().y - _skinWidth + std::abs(d.x) + 2.0f * _skinWidth;
}

void PlayerController::VerticalMovement(Vector2& d) {
    isGoingUp = d.y > 0.0f;
    rayCastDistance = std::abs(d.y) + _skinWidth;
    rayDirection = isGoingUp ? Vector2{0.0f, 1.0f} : Vector2{0.0f, -1.0f};

    const Vector2 corner = isGoingUp ? _raycastOrigins.topLeft : _raycastOrigins.bottomLeft;
    const float startX = corner.x + d.x;

    currentMask = platformMask;
    if (isGoingUp && !collisionState.wasGroundedLastFrame) {
        // Rising from the air passes up through one-way platforms.
        currentMask = currentMask & ~oneWayPlatformMask;
    }
    if (!isGoingUp) {
        // Enemies and obstacles are only ever hit from above.
        currentMask |= enemyMask;
        currentMask |= obstacleMask;
    }

    for (int i = 0; i < totalVerticalRays; ++i) {
        rayCastPoint = {startX + static_cast<float>(i) * _horizontalDistanceBetweenRays, corner.y};
        _raycastHit = Cast(rayCastPoint, rayCastDistance + 0.001f, currentMask);
        if (!_raycastHit) {
            continue;
        }

        d.y = _raycastHit.point.y - rayCastPoint.y;
        rayCastDistance = std::abs(d.y);
        d.y -= _skinWidth * engine::math::Sign(d.y);

        if (isGoingUp) {
            collisionState.above = true;
            if (i == 1) {
                onTopHit.Raise(_raycastHit);
            }
            continue;
        }

        const int layer = _raycastHit.sceneObject().layer();
        if (layer == layers::kGround || layer == layers::kOneWay) {
            collisionState.below = true;
        }
        if (layer == layers::kEnemy || layer == layers::kBouncer) {
            onBottomHit.Raise(_raycastHit);
            return;
        }
    }
}

void PlayerController::HandleSlope(Vector2& d) {
    // The highest solid ground under the box's bottom edge once moved, column by column of tiles. Each
    // column's top is one flat or 45-degree face, so a ray down its middle and the face's normal give its
    // highest point over the part of the column under the box. The rays start as high as the box can
    // climb this move and no higher, so they start clear of the ground; walls are the sweeps' work.
    const float bottom = modifiedBounds.min().y - _skinWidth;
    const float left = modifiedBounds.min().x - _skinWidth + d.x;
    const float right = modifiedBounds.max().x + _skinWidth + d.x;
    const float planned = bottom + d.y;
    const float fromY = std::max(ClimbLimit(d), planned + _skinWidth);
    rayDirection = {0.0f, -1.0f};

    float highest = planned;
    for (float column = std::floor(left); column < right; column += 1.0f) {
        const float a = std::max(left, column);
        const float b = std::min(right, column + 1.0f);
        if (b - a < kNarrowestColumn) {
            continue;
        }
        rayCastPoint = {0.5f * (a + b), fromY};
        _raycastHit = Cast(rayCastPoint, fromY - planned + 1.0f, solidGroundMask);
        const Vector2 n = _raycastHit.normal;
        if (!_raycastHit || !(n.y > kFacesUp)) {
            continue;
        }
        const float rise = -n.x / n.y;
        const Vector2 p = _raycastHit.point;
        const float top = p.y + std::max(rise * (a - p.x), rise * (b - p.x));
        if (top > highest) {
            highest = top;
            const int layer = _raycastHit.sceneObject().layer();
            collisionState.below =
                collisionState.below || layer == layers::kGround || layer == layers::kOneWay;
        }
    }
    if (highest > planned) {
        d.y = highest - bottom;
    }
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    onTriggerEnterEvent.Raise(other);
}

} // namespace game
