#pragma once
// Plays the runner: each frame it reads the one touch and the controller's collision state from the last
// move, decides the velocity (run, jump, variable jump height, wall slide and wall jump, mid-air hop,
// gravity by state), keeps animation, particles and sound cues in step with a small state machine, and
// asks the controller to move. It ends the level past x = 229 and starts the death sequence below y = -5.
//
// Landing on an enemy stomps a walker (a bounce, the walker dies) or kills the runner. A death tells the
// level manager first; while health is left, the runner is carried in the rescue bubble from below the
// place of death to the last checkpoint behind it, a tap alert comes up, and the next tap bursts the bubble
// (its pop plays where it was) and runs the runner again.

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "game/player/player_state.hpp"

namespace engine {
class Animator;
class Collider;
class ParticleEmitter;
struct RaycastHit;
} // namespace engine

namespace game {

class AudioManager;
class LevelManager;
class PlayerController;

class PlayerInput : public engine::BehaviourOf<PlayerInput> {
public:
    static constexpr float kRunSpeed = 4.7f;
    static constexpr float kLevelEndX = 229.0f;
    static constexpr float kFallOutY = -5.0f;
    // The rescue bubble starts at this height under the place of death.
    static constexpr float kBubbleStartY = -2.0f;
    // The bubble's carry to the checkpoint, and the upward speed the runner resumes with.
    static constexpr float kCarrySeconds = 3.0f;
    static constexpr float kResumeVelocityY = 3.0f;

    engine::Vector2 velocity;

private:
    PlayerController* playerController = nullptr;
    LevelManager* levelManager = nullptr;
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
    // Shared by every runner, and read by the enemies as their gravity.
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
    bool playerStarted = false;
    engine::Vector2 playerDeadPosition;
    engine::Vector2 playerDeadTargetPosition;
    engine::Collider* playerCollider = nullptr;

public:
    engine::ParticleEmitter* runParticle = nullptr;
    engine::ParticleEmitter* jumpParticle = nullptr;
    engine::ParticleEmitter* rightWallParticle = nullptr;
    engine::ParticleEmitter* leftWallParticle = nullptr;
    // The burst of the rescue bubble: an object of its own that stays where the bubble broke while the
    // runner goes on; none in a runner built without it.
    engine::Animator* bubblePop = nullptr;

    engine::Event<> onPlayerDead;
    engine::Event<> onLevelFinished;
    engine::Event<> onPlayerStopped;
    engine::Event<> onPlayerStarted;

    void InitializePlayer();
    void StartPlayer();
    void StopPlayer();
    // Bound to the run animation's foot-step events.
    void OnFootStepLeft();
    void OnFootStepRight();
    // Floats the runner in the rescue bubble to the last checkpoint behind the place of death; the run
    // goes on at the next tap. After a death that leaves health, and after a rewarded continue.
    void ResetPlayerPosition();

    PlayerState state() const { return playerState; }
    bool started() const { return playerStarted; }
    engine::Vector2 deadPosition() const { return playerDeadPosition; }
    engine::Vector2 deadTargetPosition() const { return playerDeadTargetPosition; }
    float jumpTimer() const { return airJumpTimer; }

    void OnCreate() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void ChangePlayerState(PlayerState state);
    void OnRightHit(engine::RaycastHit hit);
    void OnBottomHit(engine::RaycastHit hit);
    void OnPlayerDead();
    engine::Routine WaitForOneSeconds(void (PlayerInput::*callback)());
    engine::Routine MoveToPopUpPosition(engine::Vector2 deadPosition, engine::Vector2 targetDeadPosition);
    engine::Routine BubbleBurstListener();
    // Plays the bubble's pop at the runner's place, from its start.
    void BurstBubble();
    // The last checkpoint at or left of `x`; the first when `x` lies left of them all.
    engine::Vector2 CheckpointBehind(float x) const;

    void UpdateOnGround(bool touchHeld);
    void UpdateInAir(bool touchHeld, bool touchEnded);
    void ResetTriggers();
};

} // namespace game
