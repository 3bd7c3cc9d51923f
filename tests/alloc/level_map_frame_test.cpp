// The level map's frames make no heap allocation once it is open: sliding in, standing with the marker
// bouncing, and sliding away to the main menu.

#include "engine/prefs/preference_store.hpp"
#include "game/frontend/level_selection.hpp"
#include "game/frontend/scene_controller.hpp"

#include "front_end_frames.hpp"

namespace game {
namespace {

class LevelMapFrameTest : public FrontEndFrames {
protected:
    void SetUp() override {
        FrontEndFrames::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        engine::PreferenceStore::Instance().SetInt("level_11_unlocked", 1);
        engine::PreferenceStore::Instance().SetInt("level_12_unlocked", 1);
    }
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
