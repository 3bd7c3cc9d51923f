// The level map's frames make no heap allocation once it is open: sliding in, standing with the marker
// bouncing, and sliding away to the main menu.

#include "engine/audio/audio.hpp"
#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/frontend/level_selection.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/scenes/scene_list.hpp"

#include <gtest/gtest.h>

#include "shipped_content.hpp"

long AllocationCount();

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class LevelMapFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        test::UseShippedContent();
        RegisterScenes(world);
        ASSERT_TRUE(world.LoadFirstScene());
        Step(6 * 60);
        engine::PreferenceStore::Instance().SetInt("level_11_unlocked", 1);
        engine::PreferenceStore::Instance().SetInt("level_12_unlocked", 1);
        world.Get<engine::Audio>().WaitForLoads();
    }
    void TearDown() override {
        world.Get<engine::Audio>().WaitForLoads();
        engine::Content::SetRoots({});
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
        }
    }
    long Allocations(int frames) {
        const long before = AllocationCount();
        Step(frames);
        return AllocationCount() - before;
    }
    engine::World world;
};

TEST_F(LevelMapFrameTest, SlidingInStandingAndSlidingAwayAllocateNothing) {
    engine::SceneObject* map = world.Find("Canvas")->FindChild("LevelSelectionMenu");
    ASSERT_NE(map, nullptr);
    world.Find("Canvas/MainMenu")->SetActive(false);
    map->SetActive(true);
    // Its first frame lays it out and lets the buttons' animators bind their parts.
    Step(2);
    EXPECT_EQ(Allocations(60), 0);
    LevelSelection& selection = *map->GetBehaviour<LevelSelection>();
    selection.CloseLevelSelectionMenu();
    Step(1);
    EXPECT_EQ(Allocations(30), 0);
}

} // namespace
} // namespace game
