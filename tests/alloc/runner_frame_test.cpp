// Steady level frames make no heap allocation: the runner running and jumping (its state changes,
// animation events, particles and sound cues), the follow camera, and walkers turning at walls and at each
// other in view.

#include "engine/audio/audio.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/tilemap/tile_map.hpp"
#include "game/audio/audio_manager_content.hpp"
#include "game/level/camera_follow.hpp"
#include "game/level/enemy_movement.hpp"
#include "game/player/player_input.hpp"
#include "game/scenes/level_scenes.hpp"
#include "game/scenes/runner_object.hpp"

#include <gtest/gtest.h>

#include "shipped_content.hpp"

#include <algorithm>
#include <memory>
#include <vector>

long AllocationCount();

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWidth = 300;
constexpr int kHeight = 8;
// A shelf for the walkers, walled at both ends, over the runner's floor.
constexpr int kShelfY = 6;
constexpr int kShelfFrom = 10;
constexpr int kShelfTo = 50;

// The floor along the whole level and the walled shelf above it, as one solid tile map.
void BuildGround(engine::World& world) {
    auto tileset = std::make_shared<engine::Tileset>();
    tileset->tileCount = 1;
    tileset->tiles.resize(1);
    tileset->tiles[0].shape = engine::TileShape::Full;
    std::vector<int> ids(static_cast<std::size_t>(kWidth * kHeight), -1);
    auto solid = [&](int x, int y) { ids[static_cast<std::size_t>(y * kWidth + x)] = 0; };
    for (int x = 0; x < kWidth; ++x) {
        solid(x, 0);
    }
    for (int x = kShelfFrom; x <= kShelfTo; ++x) {
        solid(x, kShelfY);
    }
    solid(kShelfFrom, kShelfY + 1);
    solid(kShelfTo, kShelfY + 1);

    engine::SceneObject& ground = world.CreateObject("Ground");
    ground.SetLayer(game::layers::kGround);
    ground.AddBehaviour<engine::TileMap>().SetTiles(tileset, {0, 0}, kWidth, kHeight, std::move(ids));
    ground.AddBehaviour<engine::TileMapCollider>();
}

// The level with the runner, the follow camera (its view wide enough to take in the whole shelf) and 30
// walkers on the shelf, every other one going right; the runner and the camera set up, as a level starts.
struct ShelfLevel {
    engine::World world;
    game::PlayerInput* player = nullptr;
    engine::SceneObject* camera = nullptr;
    std::vector<game::EnemyMovement*> walkers;

    ShelfLevel() {
        game::AddAudioManager(world);
        world.Get<engine::Audio>().WaitForLoads();
        BuildGround(world);
        player = game::BuildRunner(world, {5.0f, 1.0f, 0.0f}).GetBehaviour<game::PlayerInput>();
        camera = &world.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->SetPosition({20.0f, 10.0f, -10.0f});
        camera->AddBehaviour<engine::Camera>().orthographicSize = 30.0f;
        auto& follow = camera->AddBehaviour<game::CameraFollow>();
        for (int i = 0; i < 30; ++i) {
            engine::SceneObject& enemy = world.CreateObject("Enemy");
            enemy.SetPosition({kShelfFrom + 1.5f + 1.3f * static_cast<float>(i), kShelfY + 1.0f, 0.0f});
            game::BuildEnemy(enemy, 0, i % 2 == 0);
            walkers.push_back(enemy.GetBehaviour<game::EnemyMovement>());
        }
        world.Step(kDt);
        player->InitializePlayer();
        follow.Initialize();
    }
    // One frame, with a tap every second: low jumps, landings, running again.
    void Frame(int i) {
        engine::Input& input = world.Get<engine::Input>();
        if (i % 60 == 0) {
            input.QueuePress({640, 360});
        } else if (i % 60 == 1) {
            input.QueueRelease({640, 360});
        }
        world.Step(kDt);
    }
};

class RunnerFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseShippedContent();
        game::PlayerInput::normalGravity = 0.0f;
    }
    void TearDown() override {
        game::PlayerInput::normalGravity = 0.0f;
        engine::Content::SetRoots({});
    }
};

TEST_F(RunnerFrameTest, RunningJumpingAndWalkersTurningMakeNoHeapAllocation) {
    ShelfLevel level;
    for (int i = 0; i < 120; ++i) { // warm up: starts, first sightings and states, buffers grown
        level.Frame(i);
    }
    int turns = 0;
    float highest = 0.0f;
    std::vector<bool> goingRight;
    for (const game::EnemyMovement* w : level.walkers) {
        goingRight.push_back(w->isGoingRight);
    }
    const long before = AllocationCount();
    for (int i = 0; i < 300; ++i) {
        level.Frame(i);
        highest = std::max(highest, level.player->sceneObject().position().y);
        for (std::size_t w = 0; w < level.walkers.size(); ++w) {
            turns += level.walkers[w]->isGoingRight != goingRight[w] ? 1 : 0;
            goingRight[w] = level.walkers[w]->isGoingRight;
        }
    }
    EXPECT_EQ(AllocationCount() - before, 0);

    // What those frames did.
    EXPECT_TRUE(level.player->started());
    EXPECT_GT(level.player->sceneObject().position().x, 20.0f);
    EXPECT_GT(highest, 2.0f);
    EXPECT_GT(turns, 30);
    for (const game::EnemyMovement* w : level.walkers) {
        EXPECT_TRUE(w->moving());
    }
}

TEST_F(RunnerFrameTest, WalkersComingIntoViewAgainMakeNoHeapAllocation) {
    ShelfLevel level;
    for (int i = 0; i < 60; ++i) {
        level.Frame(i);
    }
    game::PlayerInput& player = *level.player;
    // The test moves the view itself.
    level.camera->GetBehaviour<game::CameraFollow>()->SetEnabled(false);
    const long before = AllocationCount();
    for (int k = 0; k < 10; ++k) {
        // The view jumps away and back, as on a respawn behind them: every walker is set up again.
        level.camera->SetPosition({-500.0f, 10.0f, -10.0f});
        level.Frame(1);
        player.StopPlayer();
        level.camera->SetPosition({20.0f, 10.0f, -10.0f});
        level.Frame(1);
        EXPECT_TRUE(level.walkers.front()->moving()); // walking again although the runner stopped
        player.StartPlayer();
    }
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(player.onPlayerStopped.Count(), 30);
}

} // namespace
