// The frames of the front end make no heap allocation once under way: a fade, the main menu under its
// banner, and the rewarded video's overlay counting down.

#include "engine/ads/ads.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/services/ad_manager.hpp"

#include "front_end_frames.hpp"

namespace game {
namespace {

class SceneFlowFrameTest : public FrontEndFrames {
protected:
    void SetUp() override {
        FrontEndFrames::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_NE(world.Find("Canvas/MainMenu"), nullptr);
        ASSERT_NE(world.Get<engine::Ads>().visibleBanner(), nullptr);
    }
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
