// Level frames in which the runner collects a coin, breaks a brick with its head and fires a coin machine
// (whose coins come from the object pool) make no heap allocation, with the heads-up display refreshing
// its labels and star bar. A first group of the same pick-ups, earlier on the runner's way, warms up what
// grows once (particles, the destroy queue, the sounds' sources).

#include "engine/audio/audio.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/tilemap/tile_map.hpp"
#include "game/audio/audio_manager_content.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/level/camera_follow.hpp"
#include "game/level/coin_matic.hpp"
#include "game/level/level_manager.hpp"
#include "game/physics/layers.hpp"
#include "game/player/player_input.hpp"
#include "game/scenes/level_interface.hpp"
#include "game/scenes/level_pickups.hpp"
#include "game/scenes/runner_object.hpp"

#include <gtest/gtest.h>

#include "shipped_content.hpp"

#include <memory>
#include <vector>

long AllocationCount();

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWidth = 80;
constexpr int kHeight = 8;
// The bricks' undersides are at y = 3: a tap jump's head reaches them.
constexpr int kBrickY = 3;
constexpr int kWarmBrick = 15;
constexpr int kMeasuredBrick = 40;

engine::TileMap& AddTileMap(engine::World& world, const char* name, const char* tag, std::vector<int> ids) {
    auto tileset = std::make_shared<engine::Tileset>();
    tileset->tileCount = 1;
    tileset->tiles.resize(1);
    tileset->tiles[0].shape = engine::TileShape::Full;
    engine::SceneObject& o = world.CreateObject(name);
    o.SetTag(tag);
    o.SetLayer(game::layers::kGround);
    auto& map = o.AddBehaviour<engine::TileMap>();
    map.SetTiles(tileset, {0, 0}, kWidth, kHeight, std::move(ids));
    o.AddBehaviour<engine::TileMapCollider>();
    return map;
}

struct PickupLevel {
    engine::World world;
    game::PlayerInput* player = nullptr;
    game::LevelManager* levelManager = nullptr;
    engine::TileMap* bricks = nullptr;
    game::CoinMatic* measuredMachine = nullptr;

    PickupLevel() {
        game::SceneController::currentAct = 1;
        game::SceneController::currentLevel = 1;
        game::AddAudioManager(world);
        world.Get<engine::Audio>().WaitForLoads();
        std::vector<int> floor(static_cast<std::size_t>(kWidth * kHeight), -1);
        std::vector<int> brickIds = floor;
        for (int x = 0; x < kWidth; ++x) {
            floor[static_cast<std::size_t>(x)] = 0;
        }
        for (const int x : {kWarmBrick, kMeasuredBrick}) {
            for (int b = x - 1; b <= x + 1; ++b) {
                brickIds[static_cast<std::size_t>(kBrickY * kWidth + b)] = 0;
            }
        }
        AddTileMap(world, "Ground", "Ground", floor);
        bricks = &AddTileMap(world, "Bricks", "DynamicTileMap", brickIds);

        engine::SceneObject& runner = game::BuildRunner(world, {5.0f, 1.0f, 0.0f});
        player = runner.GetBehaviour<game::PlayerInput>();
        engine::SceneObject& camera = world.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.SetPosition({5.0f, 4.0f, -10.0f});
        camera.AddBehaviour<engine::Camera>().orthographicSize = 5.625f;
        camera.AddBehaviour<game::CameraFollow>();
        levelManager = &world.CreateObject("LevelManager").AddBehaviour<game::LevelManager>();
        game::BuildLevelInterface(world, camera, *levelManager);
        game::BuildPickupSupport(world);

        // Each group: a coin after the brick, then a machine whose straight row the runner runs through.
        for (const float x : {static_cast<float>(kWarmBrick), static_cast<float>(kMeasuredBrick)}) {
            AddCoin({x + 2.5f, 1.5f, 0.0f});
            engine::SceneObject& machine = world.CreateObject("CoinMatic");
            machine.SetPosition({x + 4.5f, 1.5f, 0.0f});
            game::BuildCoinMatic(machine, game::CoinTemplate(world), 4, game::CoinDirection::mid);
            measuredMachine = machine.GetBehaviour<game::CoinMatic>();
        }
    }
    void AddCoin(engine::Vector3 at) {
        engine::SceneObject& coin = world.CreateObject("Coin");
        coin.SetPosition(at);
        game::BuildCoin(coin);
    }
    // One frame; a tap jump when the runner comes under the middle brick of a group. First, on the open
    // floor, a touch that goes down and comes up in the next frame: the input's two queues, which take
    // turns, have both grown before the measurement.
    void Frame() {
        const float x = player->sceneObject().position().x;
        engine::Input& input = world.Get<engine::Input>();
        if (releaseNow) {
            input.QueueRelease({640, 360});
            releaseNow = false;
        } else if (x >= 7.0f && x < 7.08f) {
            input.QueuePress({640, 360});
            releaseNow = true;
        }
        for (const int at : {kWarmBrick, kMeasuredBrick}) {
            if (x >= static_cast<float>(at) && x < static_cast<float>(at) + 0.08f) {
                input.QueuePress({640, 360});
                pressedAt = x;
            }
        }
        if (pressedAt > 0.0f && x > pressedAt + 0.3f) {
            input.QueueRelease({640, 360});
            pressedAt = 0.0f;
        }
        world.Step(kDt);
    }
    float x() const { return player->sceneObject().position().x; }
    float pressedAt = 0.0f;
    bool releaseNow = false;
};

class LevelFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseShippedContent();
        game::PlayerInput::normalGravity = 0.0f;
    }
    void TearDown() override {
        game::PlayerInput::normalGravity = 0.0f;
        game::SceneController::currentAct = 0;
        game::SceneController::currentLevel = 0;
        engine::Content::SetRoots({});
    }
};

TEST_F(LevelFrameTest, CollectingACoinBreakingABrickAndFiringAMachineMakeNoHeapAllocation) {
    PickupLevel level;
    while (level.x() < 35.0f) { // the warm-up group
        level.Frame();
    }
    ASSERT_EQ(level.levelManager->levelCoins, 5) << "the warm-up group's coin and machine row";
    ASSERT_FALSE(level.bricks->HasTile({kWarmBrick, kBrickY}));

    const long before = AllocationCount();
    while (level.x() < 52.0f) {
        level.Frame();
    }
    EXPECT_EQ(AllocationCount() - before, 0);

    // What those frames did.
    EXPECT_FALSE(level.bricks->HasTile({kMeasuredBrick, kBrickY}));
    EXPECT_TRUE(level.bricks->HasTile({kMeasuredBrick - 1, kBrickY}));
    EXPECT_TRUE(level.measuredMachine->spent());
    EXPECT_EQ(level.levelManager->levelCoins, 10);
    EXPECT_EQ(level.levelManager->totalCoins, 10);
}

} // namespace
