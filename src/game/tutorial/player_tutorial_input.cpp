#include "game/tutorial/player_tutorial_input.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/easing.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/physics/player_controller.hpp"
#include "game/player/player_input.hpp"
#include "game/player/player_state.hpp"

#include <cmath>

namespace game {

namespace {
// The level runner's triggers but "specialJump": the boosted jump's trigger is left as it was.
constexpr const char* kTriggers[] = {"run",      "idle",      "jump",     "fall",
                                     "leftWall", "rightWall", "jumpOver", "dead"};
} // namespace

const char* ToString(PlayerTutorialInput::PlayerState state) {
    if (state == PlayerTutorialInput::PlayerState::PopUp) {
        return "PopUp";
    }
    // The other values are the level runner's, one for one.
    return ToString(static_cast<game::PlayerState>(state));
}

void PlayerTutorialInput::OnCreate() {
    world().Get<engine::Input>().SetMultiTouchEnabled(false);
    InitializePlayer();
}

void PlayerTutorialInput::InitializePlayer() {
    audioManager = world().FindObjectOfType<AudioManager>();
    playerTransform = &sceneObject();
    playerController = sceneObject().GetBehaviour<PlayerController>();
    animator = sceneObject().GetBehaviour<engine::Animator>();

    playerController->InitializeController();

    // The level runner's jump formulas; only the fall is gentler.
    const float g = 2.0f * maxJumpHeight / (timeToApex * timeToApex);
    gravity = g;
    maxJumpVelocity = timeToApex * g;
    minJumpVelocity = std::sqrt(minJumpHeight * 2.0f * std::abs(g));
    normalGravity = g;
    fallingGravity = 1.25f * g;
    slidingGravity = g / 3.0f;

    horizontalSpeed = PlayerInput::kRunSpeed;
    targetVelocityX = PlayerInput::kRunSpeed;

    playerController->onBottomHit.Add(this, &PlayerTutorialInput::OnBottomHit);
    playerController->onRightHit.Add(this, &PlayerTutorialInput::OnRightHit);

    ChangePlayerState(PlayerState::Idle);
    grounded = true;
    jumpEnabled = false;
}

void PlayerTutorialInput::StartPlayer() {
    playerStarted = true;
    animator->speed = 1.0f;
}

void PlayerTutorialInput::StopPlayer() {
    playerStarted = false;
    animator->speed = 0.0f;
}

void PlayerTutorialInput::EnableJump() {
    jumpEnabled = true;
}

void PlayerTutorialInput::DisableJump() {
    jumpEnabled = false;
}

void PlayerTutorialInput::OnFootStepLeft() {
    audioManager->PlayerFootStepLeftEffect();
}

void PlayerTutorialInput::OnFootStepRight() {
    audioManager->PlayerFootStepRightEffect();
}

void PlayerTutorialInput::Update() {
    if (!playerStarted) {
        return;
    }
    const float dt = time().deltaTime;
    const CharacterCollisionState2D& cs = playerController->collisionState;
    const engine::Input& input = world().Get<engine::Input>();

    // No fall-out check here and no level end: the tutorial ends through its last pop-up.

    // Facing: mirrored while moving left.
    playerTransform->SetEulerAngles({0.0f, cs.faceDirection >= 1 ? 0.0f : 180.0f, 0.0f});

    grounded = cs.below;
    rightCollision = cs.right;
    leftCollision = cs.left;

    // Landing and bumping the head both stop vertical motion.
    if (grounded || cs.above) {
        airJumpTimer = 0.0f;
        velocity.y = 0.0f;
    }

    if (grounded) {
        UpdateOnGround(input.touchHeld());
    } else {
        UpdateInAir(input.touchHeld(), input.touchEnded());
    }

    const bool below = velocity.x < targetVelocityX;
    const float acceleration = grounded ? (below ? 10.0f : -10.0f) : (below ? 2.5f : -2.5f);
    velocity.x += acceleration * dt;

    // A ceiling met by the last move stops the rise before this move too.
    if (cs.above) {
        velocity.y = 0.0f;
    }

    playerController->Move({velocity.x * dt, velocity.y * dt});
    airJumpTimer -= dt;

    // Fall-out, judged where this frame's move has left the runner.
    if (playerTransform->position().y < PlayerInput::kFallOutY) {
        ChangePlayerState(PlayerState::Dead);
    }
}

void PlayerTutorialInput::UpdateOnGround(bool touchHeld) {
    if (touchHeld) {
        // Until jumping is explained a held touch on the ground does nothing at all, not even a change to
        // Idle or Run.
        if (jumpEnabled) {
            if (playerState == PlayerState::JumpOver) {
                velocity.y = 1.1f * maxJumpVelocity;
                animator->SetTrigger("specialJump");
                audioManager->PlaySpecialJumpEffect();
            } else {
                velocity.y = maxJumpVelocity;
                audioManager->PlayJumpEffect();
                ChangePlayerState(PlayerState::Jump);
            }
        }
    } else if (leftCollision || rightCollision) {
        ChangePlayerState(PlayerState::Idle);
    } else if (playerState != PlayerState::JumpOver) {
        ChangePlayerState(PlayerState::Run);
    }
    mouseButtonID = 0;
}

void PlayerTutorialInput::UpdateInAir(bool touchHeld, bool touchEnded) {
    const CharacterCollisionState2D& cs = playerController->collisionState;
    if (touchHeld) {
        mouseButtonID = 1;
    } else if (touchEnded) {
        if (velocity.y >= 0.0f) {
            // Variable jump height: ending the touch early cuts the rise.
            if (velocity.y > minJumpVelocity && !cs.above) {
                velocity.y = minJumpVelocity;
            }
        } else if (rightCollision) {
            velocity = {-1.25f * horizontalSpeed, 0.8f * maxJumpVelocity};
            audioManager->PlayJumpEffect();
        } else if (leftCollision) {
            velocity = {1.25f * horizontalSpeed, 0.8f * maxJumpVelocity};
            audioManager->PlayJumpEffect();
        } else if (airJumpTimer < 0.0f && mouseButtonID == 1) {
            // The mid-air move stops the fall for a moment rather than hopping up.
            velocity.y = 0.0f;
            airJumpTimer = 1.0f;
            audioManager->PlayGroundedEffect();
        }
    }

    // Falling, the state's gravity; rising or level, the plain gravity whatever the state.
    if (velocity.y < 0.0f) {
        if (rightCollision) {
            ChangePlayerState(PlayerState::RightWall);
            if (leftCollision) {
                ChangePlayerState(PlayerState::LeftWall);
            }
        } else if (leftCollision) {
            ChangePlayerState(PlayerState::LeftWall);
        } else {
            ChangePlayerState(PlayerState::Fall);
        }
        velocity.y -= gravity * time().deltaTime;
    } else {
        velocity.y -= normalGravity * time().deltaTime;
    }
}

void PlayerTutorialInput::ResetTriggers() {
    for (const char* trigger : kTriggers) {
        animator->ResetTrigger(trigger);
    }
}

void PlayerTutorialInput::ChangePlayerState(PlayerState state) {
    if (state == playerState) {
        return;
    }
    playerState = state;
    ResetTriggers();

    switch (state) {
    case PlayerState::Idle:
        gravity = normalGravity;
        animator->SetTrigger("idle");
        break;
    case PlayerState::Run:
        gravity = normalGravity;
        animator->SetTrigger("run");
        break;
    case PlayerState::Jump:
        gravity = normalGravity;
        animator->SetTrigger("jump");
        break;
    case PlayerState::Fall:
        gravity = fallingGravity;
        animator->SetTrigger("fall");
        break;
    case PlayerState::LeftWall:
        gravity = slidingGravity;
        animator->SetTrigger("leftWall");
        break;
    case PlayerState::RightWall:
        gravity = slidingGravity;
        animator->SetTrigger("rightWall");
        break;
    case PlayerState::JumpOver:
        gravity = normalGravity;
        animator->SetTrigger("jumpOver");
        break;
    case PlayerState::Dead: {
        // No lives and no respawn here: the tutorial hears of the death and stages the rest.
        playerStarted = false;
        animator->speed = 1.0f;
        animator->SetTrigger("dead");
        const engine::Vector3 at = playerTransform->position();
        playerDeadPosition = {at.x, at.y};
        velocity = {0.0f, 0.0f};
        audioManager->PlayerDeadEffect();
        onPlayerDead.Raise();
        break;
    }
    case PlayerState::PopUp:
        break;
    }
}

void PlayerTutorialInput::OnRightHit(engine::RaycastHit hit) {
    if (!hit.sceneObject().CompareTag("SmallObstacleTileMap")) {
        return;
    }
    if (grounded) {
        ChangePlayerState(PlayerState::JumpOver);
    } else {
        velocity.y = minJumpVelocity;
    }
}

void PlayerTutorialInput::OnBottomHit(engine::RaycastHit /*hit*/) {
    // In the tutorial landing on an enemy neither bounces, stomps nor kills.
}

void PlayerTutorialInput::ResetPlayerPosition() {
    StartRoutine(MoveToPopUpPosition(playerDeadPosition));
    velocity.y = kResumeVelocityY;
}

engine::Routine PlayerTutorialInput::MoveToPopUpPosition(engine::Vector2 deadPosition) {
    co_await engine::WaitForSeconds(1.0f);
    // No swoosh here: the tutorial's own pop-up sound comes with the carry's end.
    float time = 0.0f;
    const float endTime = kCarrySeconds;
    playerTransform->SetPosition({deadPosition.x, deadPosition.y, 0.0f});
    const engine::Vector2 targetPosition = deadPosition + kCarryOffset;
    while (time < endTime) {
        time += this->time().deltaTime;
        const float t = time / endTime;
        playerTransform->SetPosition({engine::easing::ElasticOut(deadPosition.x, targetPosition.x, t),
                                      engine::easing::ElasticOut(deadPosition.y, targetPosition.y, t), 0.0f});
        co_await engine::NextFrame();
    }
    onPlayerMovedToPosition.Raise();
}

} // namespace game
