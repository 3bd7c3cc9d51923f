#include "game/scenes/runner_object.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/physics/player_controller.hpp"
#include "game/player/player_input.hpp"

namespace game {
namespace {

using engine::Color;
using engine::LayerMask;

engine::ParticleEmitter& AddEmitter(engine::World& world, engine::SceneObject& runner, const char* name,
                                    engine::Vector3 local) {
    auto& o = world.CreateObject(name, &runner);
    o.SetLocalPosition(local);
    auto& e = o.AddBehaviour<engine::ParticleEmitter>();
    e.sprite = engine::Sprite::Find("items", "dust_0");
    e.looping = false;
    e.rate = 0.0f;
    e.gravity = 2.0f;
    e.lifetime = {0.3f, 0.5f};
    e.size = {0.15f, 0.3f};
    e.endSizeFactor = 0.4f;
    e.startColor = Color{1.0f, 1.0f, 1.0f, 0.9f};
    e.endColor = Color{1.0f, 1.0f, 1.0f, 0.0f};
    e.sortingOrder = 9;
    return e;
}

} // namespace

engine::SceneObject& BuildRunnerBody(engine::World& world, engine::Vector3 feet) {
    auto& runner = world.CreateObject("Player");
    runner.SetTag("Player");
    runner.SetLayer(layers::kRunner);
    runner.SetPosition(feet);

    auto& box = runner.AddBehaviour<engine::BoxCollider>();
    box.size = {0.8f, 1.0f};
    box.offset = {0.0f, 0.5f};

    // The picture hangs from a body at the runner's centre, so that it can spin around it.
    auto& body = world.CreateObject("Body", &runner);
    body.SetLocalPosition({0.0f, 0.5f, 0.0f});
    auto& picture = world.CreateObject("Sprite", &body);
    picture.SetLocalPosition({0.0f, -0.5f, 0.0f});
    picture.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Find("runner", "idle_0")).sortingOrder = 10;

    runner.AddBehaviour<engine::Animator>(engine::AnimatorController::Load("runner"));

    auto& controller = runner.AddBehaviour<PlayerController>();
    controller.platformMask = LayerMask::Layer(layers::kGround);
    controller.horizontalMask = LayerMask::Layer(layers::kGround);
    controller.oneWayPlatformMask = LayerMask::Layer(layers::kOneWay);
    controller.enemyMask = LayerMask::Layer(layers::kEnemy);
    controller.obstacleMask = LayerMask::Layer(layers::kBouncer);
    controller.triggerMask = LayerMask::Layer(layers::kCoin) | LayerMask::Layer(layers::kSensor);
    return runner;
}

engine::SceneObject& BuildRunner(engine::World& world, engine::Vector3 feet) {
    auto& runner = BuildRunnerBody(world, feet);
    auto& animator = *runner.GetBehaviour<engine::Animator>();

    // Dust behind the feet while running.
    auto& run = AddEmitter(world, runner, "RunParticle", {-0.3f, 0.05f, 0.0f});
    run.looping = true;
    run.rate = 14.0f;
    run.direction = 150.0f;
    run.spread = 40.0f;
    run.speed = {0.4f, 1.0f};
    // A puff downwards from a mid-air hop.
    auto& hop = AddEmitter(world, runner, "JumpParticle", {0.0f, 0.0f, 0.0f});
    hop.direction = 270.0f;
    hop.spread = 120.0f;
    hop.speed = {1.0f, 2.5f};
    // Wall jumps throw dust off the wall side. The runner faces the wall it slides on (it moved into it),
    // so both sit on the facing side and mirror with the runner.
    auto addWallDust = [&](const char* name) -> engine::ParticleEmitter& {
        auto& wall = AddEmitter(world, runner, name, {0.4f, 0.5f, 0.0f});
        wall.direction = 200.0f;
        wall.spread = 70.0f;
        wall.speed = {1.0f, 2.5f};
        return wall;
    };
    auto& rightWall = addWallDust("RightWallParticle");
    auto& leftWall = addWallDust("LeftWallParticle");

    auto& input = runner.AddBehaviour<PlayerInput>();
    input.maxJumpHeight = kRunnerMaxJumpHeight;
    input.minJumpHeight = kRunnerMinJumpHeight;
    input.timeToApex = kRunnerTimeToApex;
    input.runParticle = &run;
    input.jumpParticle = &hop;
    input.rightWallParticle = &rightWall;
    input.leftWallParticle = &leftWall;

    // The rescue bubble's burst, over the runner; hidden until a tap breaks the bubble.
    auto& pop = world.CreateObject("BubblePop");
    pop.SetPosition(feet);
    pop.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Find("rescue", "bubble_pop_0"),
                                             Color{1.0f, 1.0f, 1.0f, 0.0f})
        .sortingOrder = 11;
    input.bubblePop = &pop.AddBehaviour<engine::Animator>(engine::AnimatorController::Load("bubble_pop"));

    // The run clip's foot-step events.
    animator.AddEventHandler("OnFootStepLeft", [&input] { input.OnFootStepLeft(); });
    animator.AddEventHandler("OnFootStepRight", [&input] { input.OnFootStepRight(); });
    return runner;
}

} // namespace game
