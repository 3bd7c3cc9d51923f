#pragma once
// Moves the level's camera with the runner: keeps the runner at a fixed fraction of the screen width while
// it runs, shifts that look-ahead gradually when the runner stops or turns, holds the camera at its
// starting height (at most 7) and stops following for good near the end of the level.

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

namespace game {

class PlayerController;

class CameraFollow : public engine::BehaviourOf<CameraFollow> {
public:
    static constexpr float kFreezeX = 222.0f;

    // Where the running runner sits across the screen, from the left edge (0.5 is the centre).
    float followScreenXRatio = 0.3f;

private:
    float followDistance = 0.0f;
    float targetDistance = 0.0f;
    float currentDistance = 0.0f;
    engine::SceneObject* target = nullptr;
    engine::SceneObject* cameraTransform = nullptr;
    PlayerController* playerController = nullptr;
    float positionZ = 0.0f;
    float minPositionY = 0.0f;
    float maxPositionY = 7.0f;
    engine::Vector3 targetPosition;
    float speed = 0.0f;
    bool cameraStarted = false;

public:
    void Initialize();
    void LateUpdate() override;
    void MoveCamera();

    float lookAhead() const { return currentDistance; }
    float followDistanceValue() const { return followDistance; }
    bool started() const { return cameraStarted; }
};

} // namespace game
