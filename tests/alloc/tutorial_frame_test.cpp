// Steady tutorial frames make no heap allocation: the runner frozen under a pop-up (the pop-up springing
// up, its button appearing), and the runner running between two points past the tutorial walker.

#include "engine/audio/audio.hpp"
#include "engine/core/device.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/ui_button.hpp"
#include "game/audio/audio_manager_content.hpp"
#include "game/core/game_controller.hpp"
#include "game/core/language_manager.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/tutorial/player_tutorial_input.hpp"
#include "game/tutorial/tutorial_manager.hpp"

#include <gtest/gtest.h>

#include "shipped_content.hpp"

// Plays the start of the real tutorial scene at a fixed frame time and compares the program-wide
// allocation count before and after two stretches of frames. The stages depend on each other: the
// first pop-up has to be up for the first count, and pressing its button leads to the second.
// Preferences, language and the started flag outlive a world, so they are set before this one is
// made.
long AllocationCount();

namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(TutorialFrameTest, FrozenUnderAPopUpAndRunningBetweenPointsMakeNoHeapAllocation) {
    test::UseShippedContent();
    engine::PreferenceStore::Instance().DeleteAll();
    engine::Device::SetLanguageOverride("English");
    game::GameController::languageManager = std::make_unique<game::LanguageManager>();
    game::PlayerTutorialInput::playerStarted = false;
    engine::World world;
    game::AddAudioManager(world);
    game::RegisterScenes(world);
    world.LoadScene("TutorialScene");
    // Gives the scene up to ten frames to produce its manager; null after that fails the assertion
    // below before anything dereferences it.
    auto* manager = [&] {
        for (int i = 0; i < 10 && world.FindObjectOfType<game::TutorialManager>() == nullptr; ++i) {
            world.Step(kDt);
        }
        return world.FindObjectOfType<game::TutorialManager>();
    }();
    ASSERT_NE(manager, nullptr);
    // The counter takes in allocations from any thread, so pending loads have to finish before
    // counting.
    world.Get<engine::Audio>().WaitForLoads();
    // At most 600 frames, ten seconds of game time, so a pop-up that never comes fails the test
    // instead of hanging it.
    for (int i = 0; i < 600 && manager->shownPopUp() == nullptr; ++i) {
        world.Step(kDt);
    }
    ASSERT_NE(manager->shownPopUp(), nullptr);
    world.Step(kDt);

    long before = AllocationCount();
    for (int i = 0; i < 60; ++i) {
        world.Step(kDt);
    }
    EXPECT_EQ(AllocationCount() - before, 0) << "frozen under the pop-up";

    world.Find("Canvas/PopUps/TutorialPopUp/Button")->GetBehaviour<engine::UiButton>()->Press();
    // These two frames stay uncounted: the press takes effect in them, closing the pop-up and
    // moving the index to 1.
    world.Step(kDt);
    world.Step(kDt);
    ASSERT_EQ(manager->index(), 1);
    ASSERT_EQ(manager->shownPopUp(), nullptr);
    before = AllocationCount();
    for (int i = 0; i < 30; ++i) {
        world.Step(kDt);
    }
    EXPECT_EQ(AllocationCount() - before, 0) << "running between two points";
    EXPECT_EQ(manager->shownPopUp(), nullptr);

    world.Get<engine::Audio>().WaitForLoads();
    game::PlayerTutorialInput::playerStarted = false;
    engine::Device::SetLanguageOverride("");
}

} // namespace
