/*
 * Drives the runner: each frame it turns the touch and the contacts of the previous move into a
 * state and a velocity, and hands the displacement to the PlayerController. InitializePlayer has
 * to run before the first Update. The controller raises its hit events inside Move, so the hit
 * handlers run in the middle of Update and their velocity counts from the next frame. Death stops
 * Update; while health is left, a chain of routines carries the runner to a checkpoint and starts
 * it again on a tap.
 */
#include "game/player/player_input.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/easing.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/level/enemy.hpp"
#include "game/level/level_manager.hpp"
#include "game/physics/player_controller.hpp"

#include <cmath>

namespace game {

namespace {
// Holds each trigger this class sets. One missing here could stay pending through a state change
// and fire later.
constexpr const char* kTriggers[] = {"run",       "idle",     "jump", "fall",       "leftWall",
                                     "rightWall", "jumpOver", "dead", "specialJump"};
} // namespace

void PlayerInput::OnCreate() {
    world().Get<engine::Input>().SetMultiTouchEnabled(false);
}

// Covers only the pointers that InitializePlayer does not look up itself.
void PlayerInput::RemapReferences(const engine::CloneMap& map) {
    runParticle = map.Map(runParticle);
    jumpParticle = map.Map(jumpParticle);
    rightWallParticle = map.Map(rightWallParticle);
    leftWallParticle = map.Map(leftWallParticle);
    bubblePop = map.Map(bubblePop);
}

void PlayerInput::InitializePlayer() {
    audioManager = world().FindObjectOfType<AudioManager>();
    playerCollider = sceneObject().GetBehaviour<engine::Collider>();
    levelManager = world().FindObjectOfType<LevelManager>();
    playerTransform = &sceneObject();
    playerController = sceneObject().GetBehaviour<PlayerController>();
    animator = sceneObject().GetBehaviour<engine::Animator>();

    playerController->InitializeController();

    // From h = g * t * t / 2 and v = g * t. For example, a height of 4 reached in 0.5 s gives g =
    // 2 * 4 / 0.25 = 32 and a take-off speed of 16; a minimum height of 1 gives sqrt(1 * 2 * 32) =
    // 8.
    const float g = 2.0f * maxJumpHeight / (timeToApex * timeToApex);
    // Set here too, because the change to Idle below returns early if the state is Idle already.
    gravity = g;
    maxJumpVelocity = timeToApex * g;
    minJumpVelocity = std::sqrt(minJumpHeight * 2.0f * std::abs(g));
    normalGravity = g;
    // Falling is quicker than rising: with the numbers above, 4 units take 0.5 s up but sqrt(2 * 4
    // / 64), about 0.35 s, down.
    fallingGravity = 2.0f * g;
    slidingGravity = g / 3.0f;

    horizontalSpeed = kRunSpeed;
    targetVelocityX = kRunSpeed;

    playerController->onBottomHit.Add(this, &PlayerInput::OnBottomHit);
    playerController->onRightHit.Add(this, &PlayerInput::OnRightHit);

    ChangePlayerState(PlayerState::Idle);

    grounded = true;
    StartPlayer();
}

void PlayerInput::StartPlayer() {
    playerStarted = true;
    onPlayerStarted.Raise();
}

void PlayerInput::StopPlayer() {
    // Handlers run while playerStarted is still true; StartPlayer does the reverse and sets the
    // flag before its event.
    onPlayerStopped.Raise();
    playerStarted = false;
}

void PlayerInput::OnFootStepLeft() {
    if (audioManager != nullptr) {
        audioManager->PlayerFootStepLeftEffect();
    }
}

void PlayerInput::OnFootStepRight() {
    if (audioManager != nullptr) {
        audioManager->PlayerFootStepRightEffect();
    }
}

void PlayerInput::Update() {
    if (!playerStarted) {
        return;
    }
    const float dt = time().deltaTime;
    // A reference, so it shows new contacts as soon as Move has run, while `position` is a copy
    // from before the move.
    const CharacterCollisionState2D& cs = playerController->collisionState;
    const engine::Input& input = world().Get<engine::Input>();
    const engine::Vector3 position = playerTransform->position();

    // 1. Fall-out: the death sequence takes over; the rest of the frame still runs.
    if (position.y < kFallOutY) {
        ChangePlayerState(PlayerState::Dead);
    }

    // 2. Level end: from the next frame on the update does nothing.
    if (position.x > kLevelEndX) {
        StopPlayer();
        animator->SetTrigger("idle");
        onLevelFinished.Raise();
    }

    // 3. Facing: mirrored while moving left.
    playerTransform->SetEulerAngles({0.0f, cs.faceDirection >= 1 ? 0.0f : 180.0f, 0.0f});

    // 4.
    grounded = cs.below;
    // Like `grounded`, these describe the previous frame's Move and stay fixed while this frame's
    // Move raises its events.
    rightCollision = cs.right;
    leftCollision = cs.left;

    // 5. Landing and bumping the head both stop vertical motion.
    if (grounded || cs.above) {
        // Comes before the branches below, so that a jump speed set there is not wiped. The timer
        // falls below zero at the end of this same update, which makes the air jump available from
        // the first frame off the ground.
        airJumpTimer = 0.0f;
        velocity.y = 0.0f;
    }

    // 6, 7.
    if (grounded) {
        UpdateOnGround(input.touchHeld());
    } else {
        UpdateInAir(input.touchHeld(), input.touchEnded());
    }

    // 8. Horizontal speed, not clamped: it settles into a small oscillation around the target.
    const bool below = velocity.x < targetVelocityX;
    // In a frame of 0.02 s the speed changes by 0.2 on the ground but only 0.05 in the air. After
    // a wall jump to the left at -1.25 times the run speed S, getting back to S in the air takes
    // 2.25 * S / 2.5 = 0.9 * S seconds.
    const float acceleration = grounded ? (below ? 10.0f : -10.0f) : (below ? 2.5f : -2.5f);
    velocity.x += acceleration * dt;

    // 9.
    playerController->Move({velocity.x * dt, velocity.y * dt});

    // 10.
    airJumpTimer -= dt;
}

void PlayerInput::UpdateOnGround(bool touchHeld) {
    // Tests for a held touch, not a new one, so a runner that lands with the finger still down
    // jumps again at once.
    if (touchHeld) {
        if (playerState == PlayerState::JumpOver) {
            // The boosted jump over a small obstacle keeps the state.
            velocity.y = 1.1f * maxJumpVelocity;
            // Set directly, since no state change does it here. The take-off speed is 1.1 times
            // the usual one and height grows with its square, so the jump rises 1.21 times as
            // high: 4.84 instead of 4.
            animator->SetTrigger("specialJump");
            audioManager->PlaySpecialJumpEffect();
        } else {
            velocity.y = maxJumpVelocity;
            audioManager->PlayJumpEffect();
            ChangePlayerState(PlayerState::Jump);
        }
    } else if (leftCollision || rightCollision) {
        ChangePlayerState(PlayerState::Idle);
    } else if (playerState != PlayerState::JumpOver) {
        // JumpOver outlasts the contact with the obstacle: it ends at a wall, in a fall or by
        // death, not by running on.
        ChangePlayerState(PlayerState::Run);
    }
    // The air jump needs a touch held in the air since the runner last stood on the ground; this
    // clears the mark.
    mouseButtonID = 0;
}

// Holding only leaves a mark; the release acts. While rising it shortens the jump, and while
// falling it jumps off a wall or, away from walls, makes the air jump.
void PlayerInput::UpdateInAir(bool touchHeld, bool touchEnded) {
    const CharacterCollisionState2D& cs = playerController->collisionState;
    if (touchHeld) {
        mouseButtonID = 1;
    } else if (touchEnded) {
        if (velocity.y >= 0.0f) {
            // Variable jump height: ending the touch early cuts the rise.
            if (velocity.y > minJumpVelocity && !cs.above) {
                // With the speeds 16 and 8 from the example in InitializePlayer, a release at
                // speed 12 cuts it to 8, and one at speed 6 changes nothing.
                velocity.y = minJumpVelocity;
            }
        } else if (rightCollision) {
            velocity = {-1.25f * horizontalSpeed, 0.8f * maxJumpVelocity};
            // Sliding has cut gravity to a third. Left so, the jump would rise three times as
            // high: 1.92 times maxJumpHeight instead of 0.8 * 0.8 = 0.64 times.
            gravity = normalGravity;
            rightWallParticle->Emit(10);
            audioManager->PlayJumpEffect();
        } else if (leftCollision) {
            velocity = {1.25f * horizontalSpeed, 0.8f * maxJumpVelocity};
            gravity = normalGravity;
            leftWallParticle->Emit(10);
            audioManager->PlayJumpEffect();
        } else if (airJumpTimer < 0.0f && mouseButtonID == 1) {
            velocity.y = 4.0f;
            // Blocks the next air jump until more than one second has passed, or until the runner
            // lands or bumps its head.
            airJumpTimer = 1.0f;
            jumpParticle->Emit(10);
            audioManager->PlayGroundedEffect();
        }
    }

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
    }

    // Applied after the state is chosen, so the gravity of a fall or a wall slide counts from the
    // frame in which it begins.
    velocity.y -= gravity * time().deltaTime;
}

void PlayerInput::ResetTriggers() {
    for (const char* trigger : kTriggers) {
        animator->ResetTrigger(trigger);
    }
}

void PlayerInput::ChangePlayerState(PlayerState state) {
    // Update asks for the current state again frame after frame; this return keeps the animation
    // trigger and the particles from restarting.
    if (state == playerState) {
        return;
    }
    // Stored before the effects below, so a second request for Dead from one of the death event's
    // handlers returns at once.
    playerState = state;
    ResetTriggers();

    if (state == PlayerState::Run) {
        runParticle->Play(false);
    } else {
        runParticle->Stop(false);
    }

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
    case PlayerState::Dead:
        audioManager->PlayerDeadEffect();
        // Stays off while the runner is carried back; BubbleBurstListener turns it on again.
        playerCollider->SetEnabled(false);
        StopPlayer();
        animator->speed = 1.0f;
        animator->SetTrigger("dead");
        velocity = {0.0f, 0.0f};
        // Comes last, so the handlers of the death event find the runner stopped and without
        // speed.
        OnPlayerDead();
        break;
    }
}

void PlayerInput::OnRightHit(engine::RaycastHit hit) {
    if (!hit.sceneObject().CompareTag("SmallObstacleTileMap")) {
        return;
    }
    if (grounded) {
        ChangePlayerState(PlayerState::JumpOver);
    } else {
        // Gravity stays as the state left it. In Fall it is doubled, so a hop at speed 8 rises 8 *
        // 8 / (2 * 64) = 0.5, half of minJumpHeight.
        velocity.y = minJumpVelocity;
    }
}

void PlayerInput::OnBottomHit(engine::RaycastHit hit) {
    // Every bottom hit bounces the runner up, whatever it hit.
    velocity.y = minJumpVelocity;
    // Bouncers and obstacles raise this event too; without an Enemy on them the bounce is all that
    // happens.
    Enemy* enemy = hit.sceneObject().GetBehaviour<Enemy>();
    if (enemy == nullptr) {
        return;
    }
    if (enemy->enemyType != 0) {
        ChangePlayerState(PlayerState::Dead);
        return;
    }
    // A runner that stood on the ground this frame, or braces at a small obstacle, only bounces.
    if (playerState != PlayerState::JumpOver && !grounded) {
        enemy->EnemyDead();
        audioManager->PlayEnemyHit();
    }
}

void PlayerInput::OnPlayerDead() {
    // The level manager takes its health point inside the event, before it is read here.
    onPlayerDead.Raise();
    // Keeps only x from the place of death; the height is fixed, so a runner that fell out of the
    // level is not carried up from below it.
    playerDeadPosition = {playerTransform->position().x, kBubbleStartY};
    if (levelManager != nullptr && levelManager->playerHealth > 0) {
        // Without health left no routine starts, and the runner stays stopped.
        StartRoutine(WaitForOneSeconds(&PlayerInput::ResetPlayerPosition));
    }
}

engine::Routine PlayerInput::WaitForOneSeconds(void (PlayerInput::*callback)()) {
    co_await engine::WaitForSeconds(0.5f);
    (this->*callback)();
}

void PlayerInput::ResetPlayerPosition() {
    playerDeadTargetPosition = CheckpointBehind(playerDeadPosition.x);
    StartRoutine(MoveToPopUpPosition(playerDeadPosition, playerDeadTargetPosition));
    // Not used while Update is stopped: it waits for the restart, when the horizontal speed also
    // builds up again from the zero set at death.
    velocity.y = kResumeVelocityY;
}

engine::Vector2 PlayerInput::CheckpointBehind(float x) const {
    const engine::SceneObject* checkpoints = world().Find("DeadPositions");
    if (checkpoints == nullptr || checkpoints->childCount() == 0) {
        // Levels are checked for checkpoints when they load; without any the runner comes back where it
        // was carried from.
        return playerDeadPosition;
    }
    // Walking in child order (x grows with it), keep the last one not right of x. A death left of the
    // first comes back at the first, one right of the last at the last.
    const engine::Vector3 first = checkpoints->GetChild(0)->position();
    // With checkpoints at x = 10, 50 and 90, a death at 60 gives 50, one at 5 gives 10 and one at
    // 200 gives 90.
    engine::Vector2 behind{first.x, first.y};
    for (const engine::SceneObject* checkpoint : checkpoints->children()) {
        const engine::Vector3 at = checkpoint->position();
        if (at.x > x) {
            break;
        }
        behind = {at.x, at.y};
    }
    return behind;
}

engine::Routine PlayerInput::MoveToPopUpPosition(engine::Vector2 deadPosition,
                                                 engine::Vector2 targetDeadPosition) {
    co_await engine::WaitForSeconds(1.0f);
    audioManager->PlaySwooshEffect();
    float time = 0.0f;
    const float endTime = kCarrySeconds;
    playerTransform->SetPosition({deadPosition.x, deadPosition.y, 0.0f});
    const engine::Vector2 targetPosition = targetDeadPosition;
    while (time < endTime) {
        // `this->` is needed because the local `time` hides the clock. The sum grows before it is
        // used, so the last step is made with t at 1 or just past it, and a stopped clock holds
        // the carry where it is.
        time += this->time().deltaTime;
        const float t = time / endTime;
        playerTransform->SetPosition({engine::easing::ElasticOut(deadPosition.x, targetPosition.x, t),
                                      engine::easing::ElasticOut(deadPosition.y, targetPosition.y, t), 0.0f});
        co_await engine::NextFrame();
    }
    StartRoutine(BubbleBurstListener());
}

engine::Routine PlayerInput::BubbleBurstListener() {
    // Uses levelManager unchecked: the chain leading here starts in OnPlayerDead, and only when
    // the pointer is not null.
    engine::SceneObject& go =
        world().Instantiate(levelManager->touchAlertPrefab, *levelManager->canvasTransform);
    co_await engine::WaitForSeconds(0.05f);
    const engine::Input& input = world().Get<engine::Input>();
    bool tapped = false;
    while (!tapped) {
        // While game time stands still (the pause menu is up) a tap is the menu's.
        if (input.touchEnded() && time().deltaTime > 0.0f) {
            tapped = true;
            audioManager->PlayPopUpEffect();
            BurstBubble();
        }
        // Also waited for after the tap, so the runner starts in the frame after the one in which
        // the touch ended.
        co_await engine::NextFrame();
    }
    world().Destroy(go);
    // Undoes what death switched off: Update runs again and the collider reports contacts.
    playerStarted = true;
    onPlayerStarted.Raise();
    playerCollider->SetEnabled(true);
    audioManager->PlayLevelMusic(SceneController::currentAct - 1, true);
}

void PlayerInput::BurstBubble() {
    if (bubblePop == nullptr) {
        return;
    }
    bubblePop->sceneObject().SetPosition(playerTransform->position());
    bubblePop->Play("Pop", 0, 0.0f);
}

} // namespace game
