// The tutorial runner on its own: jumps from the ground only once jumping is enabled, the mid-air stop
// instead of a hop, the fall-out judged at the end of the frame, and the carry ten back and ten up.

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "game/audio/audio_manager_content.hpp"
#include "game/fixture_world.hpp"
#include "game/physics/player_controller.hpp"
#include "game/scenes/tutorial_scene.hpp"
#include "game/tutorial/player_tutorial_input.hpp"

#include "shipped_content.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

using State = PlayerTutorialInput::PlayerState;

struct RunnerWorld : test::FixtureWorld {
    explicit RunnerWorld(const std::vector<std::string>& rows, engine::Vector3 feet) : FixtureWorld(rows) {
        test::UseShippedContent();
        AddAudioManager(world);
        runner = BuildTutorialRunner(world, feet).GetBehaviour<PlayerTutorialInput>();
        PlayerTutorialInput::playerStarted = false;
    }
    ~RunnerWorld() { PlayerTutorialInput::playerStarted = false; }
    float Y() const { return runner->sceneObject().position().y; }
    void Hold() { world.Get<engine::Input>().QueuePress({5.0f, 5.0f}); }
    void Let() { world.Get<engine::Input>().QueueRelease({5.0f, 5.0f}); }
    PlayerTutorialInput* runner = nullptr;
};

TEST(PlayerTutorialInputTest, StandsStillUntilStartedAndFreezesWhenStopped) {
    RunnerWorld w(test::FlatLevel(40, 8), {3.0f, 1.0f, 0.0f});
    w.Step(30);
    EXPECT_FLOAT_EQ(w.runner->sceneObject().position().x, 3.0f);
    w.runner->StartPlayer();
    w.Step(30);
    const float x = w.runner->sceneObject().position().x;
    EXPECT_GT(x, 4.0f);
    w.runner->StopPlayer();
    w.Step(30);
    EXPECT_FLOAT_EQ(w.runner->sceneObject().position().x, x);
}

TEST(PlayerTutorialInputTest, AHeldTouchOnTheGroundJumpsOnlyOnceJumpingIsEnabled) {
    RunnerWorld w(test::FlatLevel(60, 8), {3.0f, 1.0f, 0.0f});
    w.runner->StartPlayer();
    w.Step(20);
    ASSERT_EQ(w.runner->state(), State::Run);

    // Held for half a second: the runner keeps running along the ground, its state untouched.
    w.Hold();
    for (int i = 0; i < 30; ++i) {
        w.Step();
        ASSERT_FLOAT_EQ(w.Y(), 1.0f) << "frame " << i;
        ASSERT_EQ(w.runner->state(), State::Run);
        ASSERT_FLOAT_EQ(w.runner->velocity.y, 0.0f);
    }
    w.Let();
    w.Step(5);

    w.runner->EnableJump();
    w.Hold();
    w.Step();
    EXPECT_EQ(w.runner->state(), State::Jump);
    EXPECT_FLOAT_EQ(w.runner->velocity.y, w.runner->maxJumpVelocity) << "no gravity on the take-off frame";
    w.Step(20);
    EXPECT_GT(w.Y(), 3.0f) << "a held jump rises well above the ground";

    w.runner->DisableJump();
    w.Let();
    ASSERT_TRUE([&] {
        for (int i = 0; i < 120 && !w.runner->grounded; ++i) {
            w.Step();
        }
        return w.runner->grounded;
    }());
    w.Hold();
    w.Step(10);
    EXPECT_FLOAT_EQ(w.Y(), 1.0f) << "disabled again, a held touch no longer jumps";
}

TEST(PlayerTutorialInputTest, AtASmallObstacleTheBoostedJumpWaitsUntilJumpingIsEnabled) {
    std::vector<std::string> rows = test::FlatLevel(60, 8);
    rows[rows.size() - 2][12] = 'o'; // on the floor, in the runner's way
    for (const bool enabled : {false, true}) {
        RunnerWorld w(rows, {3.0f, 1.0f, 0.0f});
        if (enabled) {
            w.runner->EnableJump();
        }
        w.runner->StartPlayer();
        ASSERT_TRUE([&] {
            for (int i = 0; i < 200 && w.runner->state() != State::JumpOver; ++i) {
                w.Step();
            }
            return w.runner->state() == State::JumpOver;
        }());
        w.Hold();
        w.Step();
        if (enabled) {
            EXPECT_FLOAT_EQ(w.runner->velocity.y, 1.1f * w.runner->maxJumpVelocity) << "the boosted jump";
        } else {
            EXPECT_FLOAT_EQ(w.runner->velocity.y, 0.0f) << "no jump of any kind before jumps are taught";
            w.Step(10);
            EXPECT_FLOAT_EQ(w.Y(), 1.0f);
        }
        w.Let();
    }
}

TEST(PlayerTutorialInputTest, EndingATouchWhileFallingStopsTheFallInsteadOfHopping) {
    // A high shelf to run off, then a long drop.
    std::vector<std::string> rows(30, std::string(80, ' '));
    rows[15] = std::string(8, '#') + std::string(72, ' ');
    rows.push_back(std::string(80, '#'));
    RunnerWorld w(rows, {2.0f, 15.0f, 0.0f});
    w.runner->StartPlayer();
    ASSERT_TRUE([&] {
        for (int i = 0; i < 120 && w.runner->grounded; ++i) {
            w.Step();
        }
        return !w.runner->grounded;
    }());
    // A touch held while in the air, then let go while falling away from walls.
    w.Hold();
    w.Step(20);
    ASSERT_LT(w.runner->velocity.y, -5.0f);
    ASSERT_EQ(w.runner->state(), State::Fall);
    const float dt = test::FixtureWorld::kFrameTime;
    w.Let();
    w.Step();
    // The fall stops for this frame: only this frame's rising-or-level gravity is left of it.
    EXPECT_NEAR(w.runner->velocity.y, -PlayerTutorialInput::normalGravity * dt, 1e-3f);
    EXPECT_NEAR(w.runner->jumpTimer(), 1.0f - dt, 1e-4f);
    // Then it falls again at the falling gravity, 1.25 times the plain one.
    const float before = w.runner->velocity.y;
    w.Step();
    EXPECT_NEAR(before - w.runner->velocity.y, 1.25f * PlayerTutorialInput::normalGravity * dt, 1e-3f);
    EXPECT_FALSE(w.runner->grounded);
}

TEST(PlayerTutorialInputTest, FallingOutDiesAtTheEndOfThatFrameAndIsCarriedTenBackAndTenUp) {
    std::vector<std::string> rows(6, std::string(40, ' '));
    rows.push_back(std::string(10, '#') + std::string(30, ' '));
    RunnerWorld w(rows, {3.0f, 1.0f, 0.0f});
    int deaths = 0;
    int arrivals = 0;
    w.runner->onPlayerDead.Add([&] { ++deaths; });
    w.runner->onPlayerMovedToPosition.Add([&] { ++arrivals; });
    w.runner->StartPlayer();

    // The frame whose move takes it below -5 is the frame it dies in.
    bool died = false;
    for (int i = 0; i < 300 && !died; ++i) {
        w.Step();
        if (w.Y() < -5.0f) {
            EXPECT_EQ(w.runner->state(), State::Dead) << "dead in the frame its move went below -5";
            died = true;
        } else {
            ASSERT_NE(w.runner->state(), State::Dead);
        }
    }
    ASSERT_TRUE(died);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(PlayerTutorialInput::playerStarted);
    const engine::Vector3 at = w.runner->sceneObject().position();
    EXPECT_FLOAT_EQ(w.runner->deadPosition().x, at.x);
    EXPECT_FLOAT_EQ(w.runner->deadPosition().y, at.y) << "where it is, not a fixed height";

    w.Step(30);
    EXPECT_FLOAT_EQ(w.Y(), at.y) << "it lies still until the carry is asked for";
    w.runner->ResetPlayerPosition();
    EXPECT_FLOAT_EQ(w.runner->velocity.y, 3.0f);
    w.Step(59);
    EXPECT_FLOAT_EQ(w.Y(), at.y) << "the carry waits a second";
    w.Step(100);
    EXPECT_EQ(arrivals, 0);
    EXPECT_GT(w.Y(), at.y) << "and then rises";
    w.Step(90);
    EXPECT_EQ(arrivals, 1) << "three seconds of carry";
    const engine::Vector3 there = w.runner->sceneObject().position();
    EXPECT_NEAR(there.x, at.x - 10.0f, 0.01f);
    EXPECT_NEAR(there.y, at.y + 10.0f, 0.01f);
    w.Step(30);
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(w.runner->sceneObject().position().y, there.y, 1e-4f) << "it waits there for the tutorial";
}

} // namespace
} // namespace game
