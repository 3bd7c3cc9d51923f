// Landing on enemies (stomps, deadly ones, plain bouncers) and the death sequence: the level manager told
// first, the rescue bubble from below the place of death to the checkpoint behind it, the tap alert and
// the tap that runs the runner again; after the last health point, the game-over menu.

#include "game/player/rescue_level.hpp"

#include "engine/anim/animator.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/level/enemy.hpp"
#include "game/level/level_manager.hpp"
#include "game/physics/player_controller.hpp"
#include "game/player/player_input.hpp"
#include "game/scenes/level_scenes.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::PlayerInput;
using game::PlayerState;
using test::RescueLevel;

constexpr float kDt = RescueLevel::kFrameTime;

// A floor with a pit (cells `pitFrom` to `pitTo`, open to the bottom of the world).
std::vector<std::string> PitLevel(int width, int pitFrom, int pitTo) {
    std::vector<std::string> rows(7, std::string(static_cast<std::size_t>(width), ' '));
    std::string floor(static_cast<std::size_t>(width), '#');
    for (int x = pitFrom; x <= pitTo; ++x) {
        floor[static_cast<std::size_t>(x)] = ' ';
    }
    rows.push_back(floor);
    return rows;
}

engine::SceneObject& AddEnemy(RescueLevel& level, int enemyType, engine::Vector3 feet) {
    engine::SceneObject& enemy = level.world.CreateObject("Enemy");
    enemy.SetPosition(feet);
    game::BuildEnemy(enemy, enemyType, false);
    return enemy;
}

class PlayerDeathTest : public ::testing::Test {
protected:
    void Build(const std::vector<std::string>& rows, engine::Vector3 feet,
               std::vector<float> checkpoints = {0.5f}) {
        level = std::make_unique<RescueLevel>(rows, feet, std::move(checkpoints));
    }
    void Start() {
        level->StartLevel();
        player = level->player;
        player->onPlayerDead.Add([this] {
            journal.push_back("dead");
            deathTime = level->Now();
            healthInDeathEvent = level->levelManager->playerHealth;
        });
        player->onPlayerStopped.Add([this] { journal.push_back("stopped"); });
        player->onPlayerStarted.Add([this] { journal.push_back("started"); });
        // After the runner's own handler: what the bottom hit left.
        level->controller->onBottomHit.Add(
            [this](engine::RaycastHit) { bounceVelocities.push_back(player->velocity.y); });
    }
    bool Dead() const { return player->state() == PlayerState::Dead; }

    std::unique_ptr<RescueLevel> level;
    PlayerInput* player = nullptr;
    std::vector<std::string> journal;
    std::vector<float> bounceVelocities;
    double deathTime = -1.0;
    int healthInDeathEvent = -1;
};

const std::vector<std::string> kFlat = test::FlatLevel(60, 8);

TEST_F(PlayerDeathTest, AJumpOntoAWalkerStompsIt) {
    Build(kFlat, {4.0f, 5.0f, 0.0f});
    Start();
    // Made as the runner starts to fall, so that it has not walked away yet.
    engine::SceneObject& walker = AddEnemy(*level, 0, {4.4f, 1.0f, 0.0f});
    const engine::ObjectId walkerId = walker.id();
    engine::SpriteRenderer* puff = walker.GetChild(0)->GetBehaviour<engine::SpriteRenderer>();
    ASSERT_NE(puff, nullptr);
    EXPECT_FALSE(puff->sprite) << "nothing to see before the stomp";
    ASSERT_TRUE(level->StepUntil([&] { return !bounceVelocities.empty(); }));
    EXPECT_FLOAT_EQ(bounceVelocities.front(), player->minJumpVelocity);
    EXPECT_FALSE(Dead());
    EXPECT_TRUE(walker.GetBehaviour<engine::Animator>()->IsInState("Dead"));
    EXPECT_EQ(level->SourcesPlaying(level->audio->enemyHitSfx), 1);
    // The puff of dust comes with the stomp.
    EXPECT_TRUE(puff->sprite);
    const double stomped = level->Now();
    // Still there just before the second is out, gone once it is.
    ASSERT_TRUE(level->StepUntil([&] { return level->Now() - stomped >= 1.0 - 2 * kDt; }));
    EXPECT_NE(level->world.Resolve(walkerId), nullptr);
    level->Step(3);
    EXPECT_EQ(level->world.Resolve(walkerId), nullptr);
}

// A walker's bottom hit raised as the controller raises it from inside the move.
void RaiseBottomHit(RescueLevel& level, engine::SceneObject& onto) {
    engine::RaycastHit hit;
    hit.collider = onto.GetBehaviour<engine::BoxCollider>();
    hit.point = {onto.position().x, onto.position().y + 0.7f};
    hit.normal = {0.0f, 1.0f};
    level.controller->onBottomHit.Raise(hit);
}

TEST_F(PlayerDeathTest, OnTheGroundOrBracingAtASmallObstacleTheRunnerOnlyBouncesOffAWalker) {
    struct Case {
        const char* name;
        bool grounded;
        bool jumpOver;
        bool stomps;
    };
    const Case cases[] = {
        {"in the air", false, false, true},
        {"stood on the ground this frame", true, false, false},
        {"bracing at a small obstacle", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(kFlat, {2.0f, 1.0f, 0.0f});
        engine::SceneObject& walker = AddEnemy(*level, 0, {20.0f, 1.0f, 0.0f});
        engine::SceneObject& obstacle = level->world.CreateObject("Obstacle");
        obstacle.SetTag("SmallObstacleTileMap");
        obstacle.AddBehaviour<engine::BoxCollider>();
        bounceVelocities.clear();
        Start();
        level->Step(10);
        if (c.jumpOver) {
            engine::RaycastHit side;
            side.collider = obstacle.GetBehaviour<engine::BoxCollider>();
            player->grounded = true;
            level->controller->onRightHit.Raise(side);
            ASSERT_EQ(player->state(), PlayerState::JumpOver);
        }
        player->grounded = c.grounded;
        RaiseBottomHit(*level, walker);
        ASSERT_EQ(bounceVelocities.size(), 1u);
        EXPECT_FLOAT_EQ(bounceVelocities[0], player->minJumpVelocity);
        EXPECT_EQ(walker.GetBehaviour<engine::Animator>()->IsInState("Dead"), c.stomps);
        EXPECT_EQ(level->SourcesPlaying(level->audio->enemyHitSfx), c.stomps ? 1 : 0);
        EXPECT_FALSE(Dead());
    }
}

TEST_F(PlayerDeathTest, LandingOnADeadlyEnemyKillsTheRunnerAndLeavesTheEnemy) {
    Build(kFlat, {4.0f, 5.0f, 0.0f});
    engine::SceneObject& spiky = AddEnemy(*level, 1, {4.6f, 1.0f, 0.0f});
    Start();
    ASSERT_TRUE(level->StepUntil([&] { return Dead(); }, 120));
    EXPECT_EQ(journal, (std::vector<std::string>{"stopped", "dead"}));
    EXPECT_FALSE(player->started());
    EXPECT_FALSE(level->controller->sceneObject().GetBehaviour<engine::BoxCollider>()->enabled());
    EXPECT_EQ(player->velocity.x, 0.0f);
    EXPECT_EQ(player->velocity.y, 0.0f);
    EXPECT_FALSE(spiky.GetBehaviour<engine::Animator>()->IsInState("Dead"));
    EXPECT_EQ(level->SourcesPlaying(level->audio->enemyHitSfx), 0);
    EXPECT_EQ(level->SourcesPlaying(level->audio->playerDeadSfx), 1);
    EXPECT_TRUE(spiky.activeInHierarchy());
}

TEST_F(PlayerDeathTest, ABouncerWithoutAnEnemyOnlyBounces) {
    // 'X' is a layer-15 box with no enemy on it.
    std::vector<std::string> rows(8, std::string(40, ' '));
    rows.push_back(std::string(40, 'X'));
    Build(rows, {4.0f, 4.0f, 0.0f});
    Start();
    ASSERT_TRUE(level->StepUntil([&] { return !bounceVelocities.empty(); }));
    EXPECT_FLOAT_EQ(bounceVelocities.front(), player->minJumpVelocity);
    level->Step(30);
    EXPECT_FALSE(Dead());
    EXPECT_TRUE(player->started());
    EXPECT_EQ(level->SourcesPlaying(level->audio->enemyHitSfx), 0);
}

// Seconds since the death, in frames of the fixed frame time.
int FramesAfter(double from, double now) {
    return static_cast<int>(std::lround((now - from) / kDt));
}

TEST_F(PlayerDeathTest, ADeathBetweenCheckpointsFollowsTheTimelineAndSettlesAtTheOneBehind) {
    // Death at about x 57, checkpoints at 0, 40 and 80.
    Build(PitLevel(100, 56, 59), {51.0f, 1.0f, 0.0f}, {0.0f, 40.0f, 80.0f});
    Start();
    ASSERT_TRUE(level->StepUntil([&] { return Dead(); }));
    const engine::Vector3 fell = level->controller->sceneObject().position();
    ASSERT_GT(fell.x, 56.0f);
    ASSERT_LT(fell.x, 60.0f);
    // The level manager took its point inside the event; the bubble starts under the place of death.
    EXPECT_EQ(healthInDeathEvent, 1);
    // (The rest of the frame of the fall-out still moves the runner by a hair.)
    EXPECT_NEAR(player->deadPosition().x, fell.x, 0.01f);
    EXPECT_FLOAT_EQ(player->deadPosition().y, -2.0f);
    EXPECT_NE(level->SourcesPlaying(level->audio->playerDeadSfx), 0);

    // 0.5 s: the checkpoint is chosen and the speed to resume with stored.
    ASSERT_TRUE(level->StepUntil([&] { return player->velocity.y == 3.0f; }));
    EXPECT_EQ(FramesAfter(deathTime, level->Now()), 30);
    EXPECT_EQ(player->deadTargetPosition().x, 40.0f);
    EXPECT_EQ(player->deadTargetPosition().y, 1.0f);

    // 1.5 s: the swoosh, and the runner jumps to the bubble's start.
    engine::SceneObject& runner = level->controller->sceneObject();
    ASSERT_TRUE(level->StepUntil([&] { return runner.position().y > -3.0f; }));
    EXPECT_EQ(FramesAfter(deathTime, level->Now()), 90);
    EXPECT_EQ(level->SourcesPlaying(level->audio->swooshSfx), 1);
    // The elastic ease's first frame: from (x of death, -2) already on its way to the checkpoint.
    EXPECT_LT(runner.position().x, player->deadPosition().x);
    EXPECT_GT(runner.position().x, 40.0f);

    // A tap during the carry does nothing.
    level->Step(60);
    level->Tap();
    EXPECT_FALSE(player->started());
    EXPECT_EQ(level->TapAlert(), nullptr);

    // 4.5 s: carried to the checkpoint, the tap alert is up.
    ASSERT_TRUE(level->StepUntil([&] { return level->TapAlert() != nullptr; }));
    EXPECT_NEAR(FramesAfter(deathTime, level->Now()), 270, 1);
    EXPECT_NEAR(runner.position().x, 40.0f, 0.05f);
    EXPECT_NEAR(runner.position().y, 1.0f, 0.05f);
    // A tap before the alert has been up 0.05 s is not the one either.
    level->Tap();
    EXPECT_FALSE(player->started());
    level->Step(3);

    journal.clear();
    engine::Input& input = level->world.Get<engine::Input>();
    input.QueuePress({5.0f, 5.0f});
    level->Step();
    input.QueueRelease({5.0f, 5.0f});
    level->Step(); // the tap: the pop-up sound
    EXPECT_EQ(level->SourcesPlaying(level->audio->popUpSfx), 1);
    EXPECT_FALSE(player->started());
    level->Step(); // one frame on: runs again
    EXPECT_TRUE(player->started());
    EXPECT_EQ(journal, (std::vector<std::string>{"started"}));
    EXPECT_EQ(level->TapAlert(), nullptr) << "removed at the end of the frame";
    EXPECT_TRUE(runner.GetBehaviour<engine::BoxCollider>()->enabled());
    EXPECT_EQ(player->velocity.y, 3.0f);
}

TEST_F(PlayerDeathTest, TwoDeathsFromTwoHealthGiveTheBubbleThenTheGameOverMenuASecondLater) {
    Build(PitLevel(40, 12, 15), {2.0f, 1.0f, 0.0f}, {0.5f, 20.0f});
    Start();
    game::LevelManager& manager = *level->levelManager;
    ASSERT_TRUE(level->StepUntil([&] { return Dead(); }));
    EXPECT_EQ(manager.playerHealth, 1);
    ASSERT_TRUE(level->StepUntil([&] { return level->TapAlert() != nullptr; }, 400));
    EXPECT_FALSE(manager.gameOverMenu->activeSelf());
    level->Step(4);
    level->Tap();
    level->Step();
    ASSERT_TRUE(player->started());

    // Back from the first checkpoint into the same pit.
    ASSERT_TRUE(level->StepUntil([&] { return player->state() == PlayerState::Fall; }, 400));
    ASSERT_TRUE(level->StepUntil([&] { return Dead(); }, 400));
    EXPECT_EQ(manager.playerHealth, 0);
    const engine::Vector3 fell = level->controller->sceneObject().position();
    level->Step(58);
    EXPECT_FALSE(manager.gameOverMenu->activeSelf());
    level->Step(3);
    EXPECT_TRUE(manager.gameOverMenu->activeSelf());
    EXPECT_NEAR(FramesAfter(deathTime, level->Now()), 60, 1);
    // No bubble this time: the runner lies where it fell.
    level->Step(300);
    EXPECT_EQ(level->TapAlert(), nullptr);
    EXPECT_LT(level->controller->sceneObject().position().y, fell.y + 0.1f);
    EXPECT_FALSE(player->started());
}

TEST_F(PlayerDeathTest, TheRescueTapPlaysTheActsOwnMusicAgain) {
    const int actBefore = game::SceneController::currentAct;
    for (int act = 1; act <= 4; ++act) {
        Build(PitLevel(40, 12, 15), {2.0f, 1.0f, 0.0f}, {0.5f});
        game::SceneController::currentAct = act;
        Start();
        ASSERT_TRUE(level->StepUntil([&] { return Dead(); }));
        ASSERT_TRUE(level->StepUntil([&] { return level->TapAlert() != nullptr; }, 400));
        level->Step(4);
        const double tap = level->Now() + kDt / 2;
        level->Tap();
        level->Step(3);
        ASSERT_TRUE(player->started());
        // The act's track starts again from its beginning; no other act's does.
        const std::vector<engine::AudioClip*>& tracks = level->audio->levelClips;
        for (int track = 0; track < 4; ++track) {
            const engine::AudioClip* clip = tracks[static_cast<std::size_t>(track)];
            EXPECT_EQ(level->StartsSince(clip, tap), track == act - 1 ? 1 : 0) << "act " << act;
            EXPECT_EQ(level->SourcesPlaying(clip), track == act - 1 ? 1 : 0) << "act " << act;
        }
    }
    game::SceneController::currentAct = actBefore;
}

TEST_F(PlayerDeathTest, ADeathRightAtACheckpointRespawnsThereNotAtTheOneBefore) {
    Build(PitLevel(60, 20, 23), {2.0f, 1.0f, 0.0f}, {0.5f, 10.0f, 30.0f});
    Start();
    ASSERT_TRUE(level->StepUntil([&] { return Dead(); }));
    // The checkpoint at 10 moved to the very x where the bubble starts, before it is chosen.
    level->world.Find("DeadPositions")->GetChild(1)->SetPosition({player->deadPosition().x, 1.0f, 0.0f});
    ASSERT_TRUE(level->StepUntil([&] { return level->TapAlert() != nullptr; }, 400));
    EXPECT_FLOAT_EQ(player->deadTargetPosition().x, player->deadPosition().x);
    EXPECT_NEAR(level->controller->sceneObject().position().x, player->deadPosition().x, 0.05f);
}

struct CheckpointCase {
    const char* name;
    std::vector<float> checkpoints;
    float expectedX;
};

class CheckpointWalkTest : public PlayerDeathTest, public ::testing::WithParamInterface<CheckpointCase> {};

// The pit of the level below lies between x 20 and 24.
TEST_P(CheckpointWalkTest, TheBubbleSettlesAtTheCheckpointBehindThePlaceOfDeath) {
    const CheckpointCase& c = GetParam();
    Build(PitLevel(60, 20, 23), {2.0f, 1.0f, 0.0f}, c.checkpoints);
    Start();
    ASSERT_TRUE(level->StepUntil([&] { return Dead(); }));
    ASSERT_TRUE(level->StepUntil([&] { return level->TapAlert() != nullptr; }, 400));
    EXPECT_FLOAT_EQ(player->deadTargetPosition().x, c.expectedX);
    EXPECT_NEAR(level->controller->sceneObject().position().x, c.expectedX, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Deaths, CheckpointWalkTest,
                         ::testing::Values(CheckpointCase{"between", {0.5f, 10.0f, 30.0f}, 10.0f},
                                           // Left of the first: the first, not (0, 0).
                                           CheckpointCase{"left_of_the_first", {26.0f, 40.0f}, 26.0f},
                                           // Right of the last: the last, not (0, 0).
                                           CheckpointCase{"right_of_the_last", {0.5f, 6.0f}, 6.0f}),
                         [](const ::testing::TestParamInfo<CheckpointCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PlayerDeathTest, ADeathRightOfTheLastCheckpointNeverReturnsToAnEarlierRespawnsCheckpoint) {
    Build(PitLevel(60, 20, 23), {2.0f, 1.0f, 0.0f}, {0.5f, 10.0f, 30.0f});
    Start();
    ASSERT_TRUE(level->StepUntil([&] { return Dead(); }));
    ASSERT_TRUE(level->StepUntil([&] { return level->TapAlert() != nullptr; }, 400));
    ASSERT_FLOAT_EQ(player->deadTargetPosition().x, 10.0f);
    level->Step(4);
    level->Tap();
    level->Step();
    // The checkpoints now all lie left of the pit: the next death goes to the last of them, not to 10.
    engine::SceneObject& checkpoints = *level->world.Find("DeadPositions");
    checkpoints.GetChild(1)->SetPosition({4.0f, 1.0f, 0.0f});
    checkpoints.GetChild(2)->SetPosition({7.0f, 1.0f, 0.0f});
    ASSERT_TRUE(level->StepUntil([&] { return player->state() == PlayerState::Fall; }, 400));
    ASSERT_TRUE(level->StepUntil([&] { return Dead(); }, 400));
    level->levelManager->playerHealth = 1; // a rewarded continue's health, so that the bubble comes
    player->ResetPlayerPosition();
    ASSERT_TRUE(level->StepUntil([&] { return level->TapAlert() != nullptr; }, 400));
    EXPECT_FLOAT_EQ(player->deadTargetPosition().x, 7.0f);
}

} // namespace
