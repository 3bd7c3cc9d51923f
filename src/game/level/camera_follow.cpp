#include "game/level/camera_follow.hpp"

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "game/physics/player_controller.hpp"

#include <algorithm>
#include <cmath>

namespace game {

void CameraFollow::Initialize() {
    // The orthographic size is half the view height: this is the view width times (0.5 - ratio).
    const engine::Camera* camera = engine::Camera::main(world());
    followDistance = camera->orthographicSize * -2.0f * camera->aspect() * (followScreenXRatio - 0.5f);
    currentDistance = 0.0f;
    playerController = world().FindObjectOfType<PlayerController>();
    target = &playerController->sceneObject();
    cameraTransform = &sceneObject();
    positionZ = cameraTransform->position().z;
    minPositionY = cameraTransform->position().y;
    cameraStarted = true;
}

void CameraFollow::LateUpdate() {
    if (cameraStarted) {
        MoveCamera();
    }
}

void CameraFollow::MoveCamera() {
    const engine::Vector3 cameraPosition = cameraTransform->position();
    // Past this the camera stops for good: it never moves again.
    if (cameraPosition.x > kFreezeX) {
        return;
    }

    targetPosition.x = target->position().x + currentDistance;
    // The runner's height does not enter: the camera keeps its starting height, or 7 if it began higher.
    targetPosition.y = std::min(std::max(cameraPosition.y, minPositionY), maxPositionY);
    targetPosition.z = positionZ;
    cameraTransform->SetPosition(targetPosition);

    // Look-ahead for the next frame.
    speed = std::floor(playerController->speed);
    if (std::abs(speed) > 0.1f) {
        targetDistance = followDistance * engine::math::Sign(speed);
    } else {
        targetDistance = 0.0f;
    }

    const float dt = time().deltaTime;
    if (std::abs(currentDistance - targetDistance) > 0.1f) {
        // The step direction depends only on the sign of the target.
        if (targetDistance > 0.0f) {
            currentDistance += 4.5f * dt;
        } else {
            currentDistance -= 2.0f * dt;
        }
    }

    if (currentDistance < -followDistance) {
        currentDistance = -followDistance;
    } else if (currentDistance > followDistance) {
        currentDistance = followDistance;
    }
}

} // namespace game
