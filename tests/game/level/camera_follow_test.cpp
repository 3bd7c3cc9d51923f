// The follow camera with the runner on small drawn levels: the look-ahead and its rates, the height kept
// at the start (at most 7), the freeze near the level's end.

#include "game/fixture_world.hpp"

#include "engine/input/input.hpp"
#include "game/level/camera_follow.hpp"
#include "game/physics/player_controller.hpp"
#include "game/player/player_input.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using game::CameraFollow;
using game::PlayerInput;
using game::PlayerState;

constexpr float kDt = 1.0f / 60.0f;
// The level camera's half height: its view is 20 units across.
constexpr float kOrthographicSize = 5.625f;

std::vector<std::string> LongFlat() {
    return test::FlatLevel(240, 8);
}

// A wall hanging in the air (x 30 and 31, from y = 3 up) over a floor the runner passes under.
std::vector<std::string> HangingWall() {
    std::vector<std::string> rows = LongFlat();
    for (std::size_t row = 0; row <= 5; ++row) {
        rows[row][30] = rows[row][31] = '#';
    }
    return rows;
}

class CameraFollowTest : public ::testing::Test {
protected:
    void Build(const std::vector<std::string>& rows, engine::Vector3 feet, engine::Vector3 cameraAt,
               float ratio = 0.3f) {
        fixture = std::make_unique<test::FixtureWorld>(rows);
        runner = &fixture->AddRunner(feet);
        player = runner->GetBehaviour<PlayerInput>();
        controller = runner->GetBehaviour<game::PlayerController>();
        camera = &fixture->AddMainCamera(kOrthographicSize, cameraAt);
        follow = &camera->AddBehaviour<CameraFollow>();
        follow->followScreenXRatio = ratio;
        Step(); // set-up hooks
    }
    // As the level starts: the runner, then the camera.
    void StartLevel() {
        player->InitializePlayer();
        follow->Initialize();
    }
    // Only the controller and the camera: the test moves the runner itself.
    void StartWithoutRunnerUpdates() {
        controller->InitializeController();
        follow->Initialize();
    }
    // One frame in which the runner moved at `speed` units per second: the controller's move comes before
    // the camera's, as the runner's update does.
    void MoveRunner(float speed) {
        controller->Move({speed * kDt, 0.0f});
        Step();
    }
    void Step(int n = 1) { fixture->Step(n); }
    template <class F> bool StepUntil(F&& condition, int limit = 600) {
        for (int i = 0; i < limit && !condition(); ++i) {
            Step();
        }
        return condition();
    }
    engine::Input& input() { return fixture->world.Get<engine::Input>(); }

    std::unique_ptr<test::FixtureWorld> fixture;
    engine::SceneObject* runner = nullptr;
    PlayerInput* player = nullptr;
    game::PlayerController* controller = nullptr;
    engine::SceneObject* camera = nullptr;
    CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, AtRatioOneHalfItCentresTheRunnerWithNoLookAhead) {
    Build(LongFlat(), {5, 1, 0}, {12, 4, -10}, 0.5f);
    Step(10);
    EXPECT_EQ(camera->position(), (engine::Vector3{12, 4, -10})); // still until it is started
    StartLevel();
    EXPECT_EQ(follow->followDistanceValue(), 0.0f);
    for (int i = 0; i < 180; ++i) {
        Step();
        ASSERT_EQ(follow->lookAhead(), 0.0f) << "frame " << i;
        ASSERT_EQ(camera->position().x, runner->position().x) << "frame " << i;
    }
    EXPECT_GT(runner->position().x, 15.0f);
}

TEST_F(CameraFollowTest, LookAheadStepsByTheRunnersSpeedRoundedDown) {
    // At ratio 0.3 the runner sits 0.2 of the 20-unit view left of the centre: a look-ahead of 4.
    struct Case {
        float speed;
        float step; // the look-ahead after one frame, from 0
    };
    const Case cases[] = {
        {4.7f, 4.5f * kDt}, {1.25f, 4.5f * kDt},  {0.75f, 0.0f},        {0.5f, 0.0f},
        {0.0f, 0.0f},       {-0.5f, -2.0f * kDt}, {-4.0f, -2.0f * kDt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Build(LongFlat(), {20, 1, 0}, {20, 4, -10});
        StartWithoutRunnerUpdates();
        EXPECT_NEAR(follow->followDistanceValue(), 4.0f, 1e-5f);
        MoveRunner(c.speed);
        EXPECT_NEAR(follow->lookAhead(), c.step, 1e-6f);
    }
}

TEST_F(CameraFollowTest, AfterTurningLeftItSwingsToTheOtherSideAtTwoAndBackAtFourAndAHalf) {
    Build(LongFlat(), {100, 1, 0}, {100, 4, -10});
    StartWithoutRunnerUpdates();
    for (int i = 0; i < 90; ++i) {
        MoveRunner(4.7f);
    }
    // It heads for the look-ahead and rests within 0.1 of it.
    const float ahead = follow->lookAhead();
    ASSERT_NEAR(ahead, 4.0f, 0.1f);

    // Off a wall to the left: it sinks 2 units a second, to the far side.
    for (int i = 0; i < 60; ++i) {
        MoveRunner(-5.875f);
    }
    EXPECT_NEAR(follow->lookAhead(), ahead - 2.0f, 1e-3f);
    for (int i = 0; i < 180; ++i) {
        MoveRunner(-5.875f);
    }
    const float behind = follow->lookAhead();
    EXPECT_NEAR(behind, -4.0f, 0.1f);
    // The camera sits the look-ahead of the frame before away from the runner: ahead of it, to the left.
    EXPECT_NEAR(camera->position().x, runner->position().x + behind, 1e-4f);

    // Running right again at a unit a second or more: back at 4.5 a second.
    for (int i = 0; i < 60; ++i) {
        MoveRunner(1.25f);
    }
    EXPECT_NEAR(follow->lookAhead(), behind + 4.5f, 1e-3f);
    for (int i = 0; i < 60; ++i) {
        MoveRunner(1.25f);
    }
    EXPECT_NEAR(follow->lookAhead(), 4.0f, 0.1f);
}

TEST_F(CameraFollowTest, ARealWallJumpToTheLeftSwingsTheLookAheadOverAndBack) {
    // A look-ahead of 1 (ratio 0.45), so that the runner's short flight left takes it to the far side.
    Build(HangingWall(), {3, 1, 0}, {3, 4, -10}, 0.45f);
    StartLevel();
    const float far = follow->followDistanceValue();
    ASSERT_NEAR(far, 1.0f, 1e-5f);
    ASSERT_TRUE(StepUntil([&] { return runner->position().x > 27.0f; }));
    EXPECT_NEAR(follow->lookAhead(), far, 0.1f);
    input().QueuePress({640, 360}); // a held jump into the hanging wall
    ASSERT_TRUE(StepUntil([&] { return player->state() == PlayerState::RightWall; }, 120));
    input().QueueRelease({640, 360});
    ASSERT_TRUE(StepUntil([&] { return controller->speed < 0.0f; }, 10));

    // While it flies left the look-ahead sinks at 2 units a second and reaches the far side.
    float lowest = follow->lookAhead();
    const double leftFrom = fixture->world.time().time;
    const float leftFromValue = lowest;
    ASSERT_TRUE(StepUntil([&] {
        lowest = std::min(lowest, follow->lookAhead());
        return controller->speed >= 1.0f;
    }));
    const float leftFor = static_cast<float>(fixture->world.time().time - leftFrom);
    EXPECT_NEAR(lowest, std::max(-far, leftFromValue - 2.0f * leftFor), 2.0f * 2.0f * kDt);
    EXPECT_EQ(lowest, -far);

    // Running right again it climbs back at 4.5 units a second.
    const float from = follow->lookAhead();
    Step(6);
    EXPECT_NEAR(follow->lookAhead(), std::min(far, from + 4.5f * 6.0f * kDt), 1e-4f);
    ASSERT_TRUE(StepUntil([&] { return runner->position().x > 40.0f; }));
    EXPECT_NEAR(follow->lookAhead(), far, 0.1f);
}

TEST_F(CameraFollowTest, KeepsItsStartingHeightAtMostSevenWhileTheRunnerJumps) {
    struct Case {
        float startY;
        float heldY;
    };
    for (const Case c : {Case{3.0f, 3.0f}, Case{7.0f, 7.0f}, Case{9.5f, 7.0f}}) {
        SCOPED_TRACE(c.startY);
        Build(LongFlat(), {5, 1, 0}, {5, c.startY, -10});
        StartLevel();
        Step(); // the first frame: down to 7 when it started higher
        EXPECT_EQ(camera->position().y, c.heldY);
        EXPECT_EQ(camera->position().z, -10.0f);
        Step(20);
        input().QueuePress({640, 360}); // a held jump: the runner rises over 3 units
        float highest = runner->position().y;
        for (int i = 0; i < 90; ++i) {
            Step();
            highest = std::max(highest, runner->position().y);
            ASSERT_EQ(camera->position().y, c.heldY) << "frame " << i;
        }
        input().QueueRelease({640, 360});
        EXPECT_GT(highest, 3.5f);
    }
}

TEST_F(CameraFollowTest, FollowsUntilItsXIsPast222ThenFreezesForGood) {
    Build(LongFlat(), {205, 1, 0}, {205, 4, -10});
    StartLevel();
    // Frame by frame it keeps the runner its look-ahead behind, until the frame that takes it past 222.
    float last = camera->position().x;
    while (player->started()) {
        const float lookAhead = follow->lookAhead();
        Step();
        if (camera->position().x == last) {
            break;
        }
        ASSERT_LE(last, 222.0f);
        ASSERT_NEAR(camera->position().x, runner->position().x + lookAhead, 1e-4f);
        last = camera->position().x;
    }
    // It stopped on the first frame past 222: a frame's run, less than 0.1, beyond it.
    EXPECT_GT(last, 222.0f);
    EXPECT_LT(last, 222.1f);
    const engine::Vector3 frozen = camera->position();
    // The runner runs on to the level's end and stops there; then it is carried back: the camera stays.
    ASSERT_TRUE(StepUntil([&] { return !player->started(); }));
    EXPECT_GT(runner->position().x, 229.0f);
    EXPECT_EQ(camera->position(), frozen);
    runner->SetPosition({200, 1, 0});
    player->StartPlayer();
    Step(60);
    EXPECT_LT(runner->position().x, 210.0f);
    EXPECT_EQ(camera->position(), frozen);
}

TEST_F(CameraFollowTest, AFrameOfNoTimeLeavesTheLookAheadAsItWas) {
    Build(LongFlat(), {100, 1, 0}, {100, 4, -10});
    StartLevel();
    Step(120); // running, the look-ahead rests at its full length
    const float ahead = follow->lookAhead();
    ASSERT_NEAR(ahead, follow->followDistanceValue(), 0.1f);
    // The clock stops for a frame: the runner moves by nothing in it. Then the game is stopped with the
    // runner where it is (as a pause does): the look-ahead holds, as the runner's speed was not known to
    // change.
    fixture->world.time().timeScale = 0.0f;
    Step();
    fixture->world.time().timeScale = 1.0f;
    player->StopPlayer();
    Step(60);
    EXPECT_EQ(follow->lookAhead(), ahead);
    EXPECT_NEAR(camera->position().x, runner->position().x + ahead, 1e-4f);
}

} // namespace
