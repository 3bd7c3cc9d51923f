// The runner's state machine driven by scripted touches on small drawn levels: jump heights, the mid-air
// hop, wall jumps, small obstacles, the level end and falling out.

#include "game/fixture_world.hpp"

#include "engine/anim/animator.hpp"
#include "engine/input/input.hpp"
#include "game/physics/player_controller.hpp"
#include "game/player/player_input.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using game::PlayerInput;
using game::PlayerState;

constexpr float kDt = 1.0f / 60.0f;

class PlayerInputTest : public ::testing::Test {
protected:
    void Build(const std::vector<std::string>& rows, engine::Vector3 feet) {
        fixture = std::make_unique<test::FixtureWorld>(rows);
        runner = &fixture->AddRunner(feet);
        player = runner->GetBehaviour<PlayerInput>();
        controller = runner->GetBehaviour<game::PlayerController>();
        fixture->Step(); // set-up hooks
        player->InitializePlayer();
        player->onLevelFinished.Add([this] { journal.push_back("finished"); });
        player->onPlayerStopped.Add([this] { journal.push_back("stopped"); });
        player->onPlayerDead.Add([this] { journal.push_back("dead"); });
    }
    engine::Input& input() { return fixture->world.Get<engine::Input>(); }
    void Press() { input().QueuePress({640, 360}); }
    void Release() { input().QueueRelease({640, 360}); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            fixture->Step();
            highest = std::max(highest, runner->position().y);
        }
    }
    // Steps until the condition holds (at most `limit` frames); false when it never did.
    template <class F> bool StepUntil(F&& condition, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) {
                return true;
            }
            Step();
        }
        return condition();
    }
    void SettleOnGround() {
        ASSERT_TRUE(StepUntil([&] { return player->grounded && player->state() == PlayerState::Run; }));
        highest = runner->position().y;
    }

    std::unique_ptr<test::FixtureWorld> fixture;
    engine::SceneObject* runner = nullptr;
    PlayerInput* player = nullptr;
    game::PlayerController* controller = nullptr;
    std::vector<std::string> journal;
    float highest = -1000.0f;
};

const std::vector<std::string> kFlat = test::FlatLevel(68, 6);

TEST_F(PlayerInputTest, TapJumpRisesAboutTheLowHeightAndAHeldJumpTheHighOne) {
    Build(kFlat, {2, 1, 0});
    SettleOnGround();
    const float ground = runner->position().y;
    Press();
    Step();
    EXPECT_EQ(player->state(), PlayerState::Jump);
    EXPECT_FLOAT_EQ(player->velocity.y, player->maxJumpVelocity); // no gravity on a frame on the ground
    Release();
    ASSERT_TRUE(StepUntil([&] { return !player->grounded; }));
    ASSERT_TRUE(StepUntil([&] { return player->grounded; }));
    EXPECT_NEAR(highest - ground, player->minJumpHeight, 0.25f * player->minJumpHeight);

    SettleOnGround();
    Press();
    Step();
    ASSERT_TRUE(StepUntil([&] { return player->velocity.y < 0.0f; }));
    EXPECT_NEAR(highest - ground, player->maxJumpHeight, 0.06f * player->maxJumpHeight);
}

TEST_F(PlayerInputTest, HeldJumpEndingInTheFallHops) {
    Build(kFlat, {2, 1, 0});
    SettleOnGround();
    Press();
    Step();
    ASSERT_TRUE(StepUntil([&] { return player->velocity.y < -1.0f; }));
    Release();
    Step();
    // The hop: 4 units per second up, less one frame of the gravity in force.
    EXPECT_NEAR(player->velocity.y, 4.0f - player->gravity * kDt, 1e-3f);
    EXPECT_NEAR(player->jumpTimer(), 1.0f - kDt, 1e-5f);
}

// A ledge six tiles up to run off, over a floor far below.
std::vector<std::string> HighLedge() {
    std::vector<std::string> rows(12, std::string(40, ' '));
    for (std::size_t row = 6; row < 12; ++row) {
        rows[row].replace(0, 5, "#####");
    }
    rows.push_back(std::string(40, '#'));
    return rows;
}

TEST_F(PlayerInputTest, AHopNeedsATouchHeldInTheAirSinceLeavingTheGround) {
    // Off the ledge without a touch; falling, a touch ends. One that was held over a frame in the air
    // hops; one too quick to be held over any frame (down and up between two frames) does not.
    for (const bool heldAFrame : {true, false}) {
        SCOPED_TRACE(heldAFrame);
        Build(HighLedge(), {2, 7, 0});
        ASSERT_TRUE(StepUntil([&] { return player->velocity.y < -2.0f; }));
        Press();
        if (heldAFrame) {
            Step();
        }
        Release();
        const float before = runner->position().y;
        Step(3);
        EXPECT_EQ(runner->position().y > before, heldAFrame);
    }
}

TEST_F(PlayerInputTest, ATappedJumpComesDownTwiceAsHardAsItWentUp) {
    Build(kFlat, {2, 1, 0});
    SettleOnGround();
    Press();
    Step();
    Release();
    // The heights of every frame until it lands; the pull on it is the change of the change of height.
    std::vector<float> heights{runner->position().y};
    do {
        Step();
        heights.push_back(runner->position().y);
    } while (!player->grounded && heights.size() < 200);
    std::vector<float> rising;
    std::vector<float> falling;
    for (std::size_t i = 2; i + 1 < heights.size(); ++i) {
        const float before = heights[i - 1] - heights[i - 2];
        const float after = heights[i] - heights[i - 1];
        const float pull = (after - before) / (kDt * kDt);
        // Clear of the take-off, the cut of the rise and the top.
        if (i > 3 && before > 0.0f && after > 0.0f) {
            rising.push_back(pull);
        } else if (before < 0.0f && after < 0.0f) {
            falling.push_back(pull);
        }
    }
    ASSERT_GE(rising.size(), 3u);
    ASSERT_GE(falling.size(), 3u);
    auto median = [](std::vector<float> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    EXPECT_LT(median(rising), 0.0f);
    EXPECT_NEAR(median(falling) / median(rising), 2.0f, 0.05f);
}

// Bouncers keep the runner in the air (they are not ground), so its hop timer runs on.
std::vector<std::string> BouncerRow() {
    std::vector<std::string> rows(8, std::string(80, ' '));
    rows.push_back(std::string(80, 'X'));
    return rows;
}

TEST_F(PlayerInputTest, SecondHopComesOnlyASecondAfterTheFirst) {
    Build(BouncerRow(), {2, 4, 0});
    auto hopAfterHold = [&] {
        Press();
        Step();
        EXPECT_TRUE(StepUntil([&] { return player->velocity.y < -1.0f; }));
        Release();
        Step();
        return player->velocity.y > 0.0f;
    };
    ASSERT_TRUE(hopAfterHold());
    const double firstHop = fixture->world.time().time;
    EXPECT_FALSE(hopAfterHold());
    ASSERT_LT(fixture->world.time().time - firstHop, 1.0);
    ASSERT_TRUE(StepUntil([&] { return fixture->world.time().time - firstHop > 1.0; }));
    EXPECT_TRUE(hopAfterHold());
    EXPECT_FALSE(player->grounded);
}

const std::vector<std::string> kChimney = {
    "                           ", "           ##   ##         ", "           ##   ##         ",
    "           ##   ##         ", "           ##   ##         ", "           ##   ##         ",
    "           ##   ##         ", "           ##   ##         ", "                ##         ",
    "                ##         ", "###########################",
};

TEST_F(PlayerInputTest, WallJumpsOffBothSidesOfAChimney) {
    Build(kChimney, {5, 1, 0});
    // Runs under the hanging column into the tall wall and stands there.
    ASSERT_TRUE(StepUntil([&] { return player->state() == PlayerState::Idle && player->rightCollision; }));
    Press();
    ASSERT_TRUE(StepUntil([&] { return player->state() == PlayerState::RightWall; }));
    Release();
    Step();
    const float h = PlayerInput::kRunSpeed;
    EXPECT_NEAR(player->velocity.x, -1.25f * h + 2.5f * kDt, 1e-3f);
    EXPECT_NEAR(player->velocity.y, 0.8f * player->maxJumpVelocity - player->normalGravity * kDt, 1e-3f);

    // Flies left into the column and slides down it.
    Press();
    ASSERT_TRUE(StepUntil([&] { return player->state() == PlayerState::LeftWall; }));
    Release();
    Step();
    EXPECT_NEAR(player->velocity.x, 1.25f * h - 2.5f * kDt, 1e-3f);
    EXPECT_NEAR(player->velocity.y, 0.8f * player->maxJumpVelocity - player->normalGravity * kDt, 1e-3f);
}

const std::vector<std::string> kObstacle = {
    "                              ", "                              ", "                              ",
    "                              ", "          o                   ", "##############################",
};

TEST_F(PlayerInputTest, SmallObstacleGivesJumpOverAndABoostedJump) {
    Build(kObstacle, {3, 1, 0});
    ASSERT_TRUE(StepUntil([&] { return player->state() == PlayerState::JumpOver; }));
    EXPECT_TRUE(player->grounded);
    auto* animator = runner->GetBehaviour<engine::Animator>();
    Step(3);
    EXPECT_EQ(player->state(), PlayerState::JumpOver); // no Run while it holds on the ground
    Press();
    Step();
    EXPECT_EQ(player->state(), PlayerState::JumpOver);
    EXPECT_NEAR(player->velocity.y, 1.1f * player->maxJumpVelocity, 1e-3f);
    EXPECT_TRUE(animator->IsInState("SpecialJump"));
}

TEST_F(PlayerInputTest, RequestingTheCurrentStateAgainTouchesNoTrigger) {
    Build(kFlat, {2, 1, 0});
    SettleOnGround();
    auto* animator = runner->GetBehaviour<engine::Animator>();
    Step(2); // the "run" trigger has been taken by its transition
    ASSERT_FALSE(animator->GetTrigger("run"));
    const float gravity = player->gravity;
    Step(10); // each of these frames asks for Run again
    EXPECT_FALSE(animator->GetTrigger("run"));
    EXPECT_EQ(player->gravity, gravity);
}

TEST_F(PlayerInputTest, TheRunAnimationStepsWithTheLeftFootThenTheRight) {
    Build(kFlat, {2, 1, 0});
    SettleOnGround();
    auto* animator = runner->GetBehaviour<engine::Animator>();
    std::vector<std::string> steps;
    animator->AddEventHandler("OnFootStepLeft", [&] { steps.push_back("left"); });
    animator->AddEventHandler("OnFootStepRight", [&] { steps.push_back("right"); });
    Step(60);
    // 6 frames at 14 a second: a stride of two steps every 0.43 s.
    ASSERT_GE(steps.size(), 4u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i], i % 2 == 0 ? "left" : "right") << i;
    }
}

TEST_F(PlayerInputTest, CrossingTheLevelEndStopsThenFinishesOnce) {
    Build(test::FlatLevel(240, 6), {228.0f, 1, 0});
    ASSERT_TRUE(StepUntil([&] { return !player->started(); }));
    EXPECT_EQ(journal, (std::vector<std::string>{"stopped", "finished"}));
    const float x = runner->position().x;
    Step(30);
    EXPECT_EQ(runner->position().x, x);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(PlayerInputTest, FallingOutOfTheLevelIsDeath) {
    Build({"          ", "###       "}, {1.5f, 1, 0});
    ASSERT_TRUE(StepUntil([&] { return player->state() == PlayerState::Dead; }));
    EXPECT_LT(runner->position().y, PlayerInput::kFallOutY + 1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"stopped", "dead"}));
    EXPECT_FALSE(player->started());
    // The frame of the death still ran to its end; from then on the runner stays where it is.
    const engine::Vector3 at = runner->position();
    Step(10);
    EXPECT_EQ(runner->position(), at);
}

} // namespace
