// The frames of the front end make no heap allocation once under way: a fade, the main menu under its
// banner, and the rewarded video's overlay counting down.

#include "engine/ads/ads.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/services/ad_manager.hpp"

#include <gtest/gtest.h>

#include "shipped_content.hpp"

long AllocationCount();

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SceneFlowFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        test::UseShippedContent();
        RegisterScenes(world);
        ASSERT_TRUE(world.LoadFirstScene());
        // Splash, start-up load, the menu's fade and the first ads.
        Step(6 * 60);
        ASSERT_NE(world.Find("Canvas/MainMenu"), nullptr);
        ASSERT_NE(world.Get<engine::Ads>().visibleBanner(), nullptr);
        // The clips are read on worker threads, which allocate as they go.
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
    // Allocations made by `frames` frames.
    long Allocations(int frames) {
        const long before = AllocationCount();
        Step(frames);
        return AllocationCount() - before;
    }
    engine::World world;
};

TEST_F(SceneFlowFrameTest, TheMenuUnderItsBannerAndAFadeAllocateNothing) {
    EXPECT_EQ(Allocations(120), 0);
    SceneController& controller = *world.FindObjectOfType<SceneController>();
    controller.StartRoutine(controller.FadeIn(1.0f));
    Step(2);
    EXPECT_EQ(Allocations(50), 0);
}

TEST_F(SceneFlowFrameTest, TheVideoOverlayCountingDownAllocatesNothing) {
    AdManager::instance->ShowRewardBasedVideo();
    ASSERT_NE(world.Get<engine::Ads>().showingVideo(), nullptr);
    Step(2);
    EXPECT_EQ(Allocations(4 * 60), 0);
}

} // namespace
} // namespace game
