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

    if (collisionState.movingUpSlope) {
        HandleSlope(d);
    }

    sceneObject().Translate({d.x, d.y, 0.0f});

    // A stopped clock moves nothing; the speed then reads 0 rather than 0 / 0.
    const float dt = time().deltaTime;
    speed = dt > 0.0f ? d.x / dt : 0.0f;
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

        const float wantedX = d.x;
        d.x = _raycastHit.point.x - rayCastPoint.x;
        rayCastDistance = std::abs(d.x);
        d.x -= _skinWidth * engine::math::Sign(d.x);

        // Wall or slope: going right only the bottom ray tests, going left every ray that hits.
        if (isGoingRight ? i == 0 : true) {
            hitAngle = Vector2::Angle(_raycastHit.normal, rayDirection);
            if (hitAngle < 180.0f) {
                // A climbable surface does not shorten the step: the runner climbs the whole stride and
                // stands on the slope. (Stopping at the contact point would leave the same small gap every
                // frame, and the runner would crawl up the slope at a speed set by where it first met it.)
                slopeGap = rayCastDistance;
                d.x = wantedX;
                collisionState.movingUpSlope = true;
                const int layer = _raycastHit.sceneObject().layer();
                if (layer == layers::kGround || layer == layers::kOneWay) {
                    collisionState.below = true;
                }
                return;
            }
            collisionState.movingUpSlope = false;
        }

        if (isGoingRight) {
            collisionState.right = true;
        } else {
            collisionState.left = true;
        }
    }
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
    // 45-degree slopes: the character rises by as much as it advances, whichever way it goes, less the gap
    // it had to the slope, so that the box ends resting on it.
    d.y = std::abs(d.x) - (slopeGap - 2.0f * _skinWidth);
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    onTriggerEnterEvent.Raise(other);
}

} // namespace game
