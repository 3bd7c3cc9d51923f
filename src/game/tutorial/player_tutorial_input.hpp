#pragma once
// The tutorial's runner: the level runner's run-and-jump state machine, made to be staged. The tutorial
// freezes it in front of each instruction and lets it go again, allows jumps from the ground only once
// jumping has been explained, and drives the death and the rescue itself: the runner only reports its
// death and, once carried back, its arrival. It falls more gently than the level runner, throws no dust,
// and a tap while falling stops the fall for a moment instead of hopping up.

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"

#include <cstdint>

namespace engine {
class Animator;
struct RaycastHit;
} // namespace engine

namespace game {

class AudioManager;
class PlayerController;

class PlayerTutorialInput : public engine::BehaviourOf<PlayerTutorialInput> {
public:
    // The level runner's states, and one more that nothing enters.
    enum class PlayerState : std::int32_t {
        Idle = 0,      // on the ground and touching a wall; also the initial state
        Run = 1,       // on the ground, running
        Jump = 2,      // rising after a jump from the ground
        Fall = 3,      // falling, no wall touched
        LeftWall = 4,  // falling while touching a wall on the left (wall slide)
        RightWall = 5, // falling while touching a wall on the right (wall slide)
        JumpOver = 6,  // met a small obstacle while on the ground
        Dead = 7,      // died; the tutorial stages the rest
        PopUp = 8,     // declared only: requesting it just resets the triggers
    };

    // After a death the runner is carried this far back and up from where it died.
    static constexpr engine::Vector2 kCarryOffset{-10.0f, 10.0f};
    static constexpr float kCarrySeconds = 3.0f;
    // The upward speed the runner resumes with after the carry.
    static constexpr float kResumeVelocityY = 3.0f;

    engine::Vector2 velocity;

private:
    PlayerController* playerController = nullptr;
    engine::Animator* animator = nullptr;
    AudioManager* audioManager = nullptr;
    PlayerState playerState = PlayerState::Idle;

public:
    float horizontalSpeed = 0.0f;
    float maxJumpHeight = 3.0f;
    float minJumpHeight = 1.0f;
    float timeToApex = 0.4f;
    float gravity = 0.0f;
    float maxJumpVelocity = 0.0f;
    float minJumpVelocity = 0.0f;
    // The tutorial runner's own derived gravity, shared by every tutorial runner; the tutorial enemies
    // fall by it when no level runner has been set up yet.
    static inline float normalGravity = 0.0f;
    float fallingGravity = 0.0f;
    float slidingGravity = 0.0f;
    bool grounded = false;
    bool rightCollision = false;
    bool leftCollision = false;

private:
    float airJumpTimer = 0.0f;
    int mouseButtonID = 0;
    float targetVelocityX = 0.0f;
    engine::SceneObject* playerTransform = nullptr;

public:
    // One flag for the whole program: while set, the tutorial runner and the tutorial enemies move. No
    // scene load resets it, so a runner entering the tutorial again may run from its first frame.
    static inline bool playerStarted = false;

private:
    engine::Vector2 playerDeadPosition;
    // Jumps from the ground happen only while set; cleared at set-up.
    bool jumpEnabled = false;

public:
    engine::Event<> onPlayerDead;
    // The carry back after a death has ended.
    engine::Event<> onPlayerMovedToPosition;

    // Runs on creation: the runner sets itself up and stands still until StartPlayer.
    void InitializePlayer();
    void StartPlayer();
    // Freezes the runner where it is, in the air too, its animation paused.
    void StopPlayer();
    void EnableJump();
    void DisableJump();
    // Carries the runner back and up from where it died; onPlayerMovedToPosition tells when it is there.
    void ResetPlayerPosition();
    // Bound to the run animation's foot-step events.
    void OnFootStepLeft();
    void OnFootStepRight();

    PlayerState state() const { return playerState; }
    bool jumping() const { return jumpEnabled; }
    engine::Vector2 deadPosition() const { return playerDeadPosition; }
    float jumpTimer() const { return airJumpTimer; }

    void OnCreate() override;
    void Update() override;

private:
    void ChangePlayerState(PlayerState state);
    void OnRightHit(engine::RaycastHit hit);
    void OnBottomHit(engine::RaycastHit hit);
    engine::Routine MoveToPopUpPosition(engine::Vector2 deadPosition);

    void UpdateOnGround(bool touchHeld);
    void UpdateInAir(bool touchHeld, bool touchEnded);
    void ResetTriggers();
};

const char* ToString(PlayerTutorialInput::PlayerState state);

} // namespace game
