// The frames of the rescue bubble make no heap allocation: the carry to the checkpoint with its elastic
// ease and the bubble's wobble, and the wait for the tap under the pulsing tap alert. The moments that
// make something (the death, the swoosh, the tap alert's copy) lie outside the measured frames. The pop of
// the bubble that the tap bursts makes none either.

#include "engine/anim/animator.hpp"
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
constexpr int kWidth = 40;
constexpr int kHeight = 8;

struct PitLevel {
    engine::World world;
    game::PlayerInput* player = nullptr;
    game::LevelManager* levelManager = nullptr;

    PitLevel() {
        game::SceneController::currentAct = 1;
        game::SceneController::currentLevel = 1;
        game::AddAudioManager(world);
        world.Get<engine::Audio>().WaitForLoads();
        // A floor with a pit from x 14 to 17.
        std::vector<int> floor(static_cast<std::size_t>(kWidth * kHeight), -1);
        for (int x = 0; x < kWidth; ++x) {
            floor[static_cast<std::size_t>(x)] = x >= 14 && x < 18 ? -1 : 0;
        }
        auto tileset = std::make_shared<engine::Tileset>();
        tileset->tileCount = 1;
        tileset->tiles.resize(1);
        tileset->tiles[0].shape = engine::TileShape::Full;
        for (const char* tag : {"Ground", "DynamicTileMap"}) {
            engine::SceneObject& o = world.CreateObject(tag);
            o.SetTag(tag);
            o.SetLayer(game::layers::kGround);
            o.AddBehaviour<engine::TileMap>().SetTiles(
                tileset, {0, 0}, kWidth, kHeight,
                tag == std::string("Ground") ? floor : std::vector<int>(floor.size(), -1));
            o.AddBehaviour<engine::TileMapCollider>();
        }
        engine::SceneObject& checkpoints = world.CreateObject("DeadPositions");
        for (const float x : {1.0f, 8.0f, 25.0f}) {
            world.CreateObject("Checkpoint", &checkpoints).SetPosition({x, 1.0f, 0.0f});
        }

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
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kDt);
        }
    }
};

class RescueFrameTest : public ::testing::Test {
protected:
    void SetUp() override { test::UseShippedContent(); }
    void TearDown() override {
        game::PlayerInput::normalGravity = 0.0f;
        game::SceneController::currentAct = 0;
        game::SceneController::currentLevel = 0;
        engine::Content::SetRoots({});
    }
};

TEST_F(RescueFrameTest, TheBubblesCarryTheWaitForTheTapAndThePopMakeNoHeapAllocation) {
    PitLevel level;
    int frames = 0;
    while (level.player->state() != game::PlayerState::Dead && frames++ < 600) {
        level.Step();
    }
    ASSERT_EQ(level.player->state(), game::PlayerState::Dead);
    ASSERT_EQ(level.levelManager->playerHealth, 1);

    // 1.6 s after the death the carry is under way (the swoosh has started); it ends at 4.5 s.
    level.Step(96);
    const float carriedFrom = level.player->sceneObject().position().x;
    long before = AllocationCount();
    level.Step(160);
    EXPECT_EQ(AllocationCount() - before, 0) << "the carry";
    EXPECT_NE(level.player->sceneObject().position().x, carriedFrom);
    ASSERT_EQ(level.world.Find("Canvas/TouchAlert"), nullptr);

    // The tap alert comes up at 4.5 s; from 4.7 s on the runner waits for the tap.
    level.Step(24);
    ASSERT_NE(level.world.Find("Canvas/TouchAlert"), nullptr);
    before = AllocationCount();
    level.Step(120);
    EXPECT_EQ(AllocationCount() - before, 0) << "the wait for the tap";
    EXPECT_FALSE(level.player->started());
    EXPECT_NEAR(level.player->sceneObject().position().x, 8.0f, 0.05f);

    // The tap bursts the bubble; its pop plays over the next frames (the tap alert goes at the end of the
    // tap's frame, the music comes back the frame after).
    engine::Input& input = level.world.Get<engine::Input>();
    input.QueuePress({5.0f, 5.0f});
    level.Step();
    input.QueueRelease({5.0f, 5.0f});
    level.Step(2);
    ASSERT_TRUE(level.player->started());
    ASSERT_TRUE(level.player->bubblePop->IsInState("Pop"));
    before = AllocationCount();
    level.Step(24);
    EXPECT_EQ(AllocationCount() - before, 0) << "the bubble's pop";
    EXPECT_TRUE(level.player->bubblePop->IsInState("Hidden"));
}

} // namespace
