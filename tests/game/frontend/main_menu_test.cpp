// The main menu and its sound switch as the main-menu scene holds them: play sends a first-time player
// to the tutorial and everyone else to the map, a second click does nothing, the saved sound is applied
// each time the menu is shown, and the switch flips, saves and shows the setting; the options show and
// save a full screen the window refused as off.

#include "game/frontend/main_menu_controller.hpp"

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/game_controller.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/frontend/sound_switch.hpp"

#include <gtest/gtest.h>

#include "menu_scene.hpp"

#include <string>

namespace game {
namespace {

class MainMenuTest : public ::testing::Test {
protected:
    // The game's volume in decibels.
    float Volume() {
        float db = 1.0f;
        EXPECT_TRUE(menus.world.FindObjectOfType<AudioManager>()->aMixer->GetFloat("volume", db));
        return db;
    }
    // Counts the play button's clicks that reach its listeners.
    int* CountPlayClicks() {
        menus.Button("Canvas/MainMenu/Play").onClick.AddListener([this] { ++playClicks; });
        return &playClicks;
    }
    static std::int32_t Saved(const char* key) { return engine::PreferenceStore::Instance().GetInt(key); }

    test::MenuScene menus;
    int playClicks = 0;
};

TEST_F(MainMenuTest, AFirstTimePlayerIsSentToTheTutorialAMomentAfterPlayAndOnlyOnce) {
    menus.OpenMainMenuScene(false);
    CountPlayClicks();
    menus.Tap("Canvas/MainMenu/Play");
    EXPECT_FALSE(menus.Button("Canvas/MainMenu/Play").interactable);
    menus.StepSeconds(0.2f);
    menus.Tap("Canvas/MainMenu/Play");
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(test::MenuScene::LogLines("First Time Launch"), 0);
    // 0.45 s after the first click (two frames of it went to the taps).
    menus.StepSeconds(0.45f - 0.2f - 4 * test::MenuScene::kFrame);
    EXPECT_TRUE(menus.Showing("MainMenuScene"));
    menus.Step(2);
    EXPECT_TRUE(menus.Showing("TutorialScene"));
    EXPECT_EQ(test::MenuScene::LogLines("First Time Launch"), 1);
    EXPECT_EQ(SceneController::currentAct, 0);
    EXPECT_EQ(SceneController::currentLevel, 0);
}

TEST(MainMenuFirstLaunchTest, AFirstLevelStoredAsZeroOrLessIsAFirstLaunch) {
    for (const std::int32_t stored : {0, -1}) {
        test::MenuScene menus;
        test::MenuScene::Seed({{"level_11_unlocked", stored}});
        menus.OpenMainMenuScene(false);
        menus.Tap("Canvas/MainMenu/Play");
        menus.StepSeconds(0.5f);
        EXPECT_TRUE(menus.Showing("TutorialScene")) << stored;
    }
}

TEST_F(MainMenuTest, APlayerWhoFinishedTheTutorialGetsTheMapAndThePlayButtonBackOnReturn) {
    test::MenuScene::Seed({{"level_11_unlocked", 1}});
    menus.OpenMainMenuScene(false);
    CountPlayClicks();
    menus.Tap("Canvas/MainMenu/Play");
    menus.StepSeconds(0.2f);
    menus.Tap("Canvas/MainMenu/Play");
    EXPECT_EQ(playClicks, 1);
    menus.StepSeconds(0.45f - 0.2f - 4 * test::MenuScene::kFrame);
    EXPECT_NE(menus.world.Find("Canvas/MainMenu"), nullptr);
    menus.Step(2);
    EXPECT_EQ(menus.world.Find("Canvas/MainMenu"), nullptr);
    EXPECT_NE(menus.world.Find("Canvas/LevelSelectionMenu"), nullptr);
    EXPECT_EQ(test::MenuScene::LogLines("First Time Launch"), 0);
    EXPECT_TRUE(menus.Showing("MainMenuScene"));

    // Back on the main menu, play works again.
    menus.StepSeconds(0.5f);
    menus.Tap("Canvas/LevelSelectionMenu/Back");
    menus.StepSeconds(0.7f);
    EXPECT_TRUE(menus.Button("Canvas/MainMenu/Play").interactable);
    menus.Tap("Canvas/MainMenu/Play");
    EXPECT_EQ(playClicks, 2);
}

TEST_F(MainMenuTest, TheSavedSoundIsAppliedEachTimeTheMainMenuIsShown) {
    struct Case {
        std::int32_t sound;
        float volume;
    };
    for (const Case c : {Case{0, -80.0f}, Case{1, 0.0f}, Case{2, 0.0f}}) {
        SCOPED_TRACE(c.sound);
        // The audio manager keeps the game silent until a menu says otherwise.
        EXPECT_EQ(Volume(), -80.0f);
        GameController::sound = c.sound;
        menus.OpenMainMenuScene(false);
        EXPECT_EQ(Volume(), c.volume);
        // The map does not apply it: what the main menu set stays.
        menus.world.FindObjectOfType<AudioManager>()->SoundOnOff(c.sound > 0 ? 0 : 1);
        menus.OpenMainMenuScene(true);
        EXPECT_EQ(Volume(), c.sound > 0 ? -80.0f : 0.0f);
        menus.world.FindObjectOfType<AudioManager>()->SoundOnOff(0);
    }
}

TEST_F(MainMenuTest, TheSoundSwitchFlipsSavesAndShowsTheSetting) {
    menus.OpenMainMenuScene(false);
    const std::string path = "Canvas/MainMenu/SoundSwitch";
    const SoundSwitch& soundSwitch = *menus.Object(path).GetBehaviour<SoundSwitch>();
    ASSERT_EQ(GameController::sound, 1);
    EXPECT_EQ(menus.Image(path).color, soundSwitch.onColor);
    EXPECT_EQ(Volume(), 0.0f);

    struct Press {
        std::int32_t sound;
        float volume;
        bool on;
    };
    for (const Press p : {Press{0, -80.0f, false}, Press{1, 0.0f, true}}) {
        SCOPED_TRACE(p.sound);
        menus.Tap(path);
        EXPECT_EQ(GameController::sound, p.sound);
        EXPECT_EQ(Saved("sound"), p.sound);
        EXPECT_EQ(Saved("version"), GameController::version);
        EXPECT_EQ(Volume(), p.volume);
        EXPECT_EQ(menus.Image(path).color, p.on ? soundSwitch.onColor : soundSwitch.offColor);
    }
}

TEST_F(MainMenuTest, ASoundValueOtherThanOneShowsTheOffColourOnEverySwitch) {
    test::MenuScene::Seed({{"sound", 2}, {"level_11_unlocked", 1}});
    GameController::LoadPlayerData();
    menus.OpenMainMenuScene(false);
    const SoundSwitch& soundSwitch = *menus.Object("Canvas/MainMenu/SoundSwitch").GetBehaviour<SoundSwitch>();
    EXPECT_EQ(menus.Image("Canvas/MainMenu/SoundSwitch").color, soundSwitch.offColor);
    // Yet the game plays: the audio manager takes any value above 0 as on.
    EXPECT_EQ(Volume(), 0.0f);
    menus.Tap("Canvas/MainMenu/Play");
    // The map comes in 0.45 s after the click and slides for 0.4 s.
    menus.StepSeconds(0.9f);
    EXPECT_EQ(menus.Image("Canvas/LevelSelectionMenu/SoundSwitch").color, soundSwitch.offColor);
    // A press turns it off: 2 counts as on.
    menus.Tap("Canvas/LevelSelectionMenu/SoundSwitch");
    EXPECT_EQ(Saved("sound"), 0);
    EXPECT_EQ(Volume(), -80.0f);
}

TEST_F(MainMenuTest, AFullScreenTheWindowRefusesIsShownAndSavedAsOff) {
    menus.OpenMainMenuScene(false);
    menus.Tap("Canvas/MainMenu/Options");
    menus.Step(2);
    const engine::UiText& label =
        *menus.Object("Canvas/MainMenu/OptionsPanel/Panel/FullScreen/Text").GetBehaviour<engine::UiText>();
    menus.Tap("Canvas/MainMenu/OptionsPanel/Panel/FullScreen");
    menus.Step();
    EXPECT_EQ(label.text(), "Full screen: On");
    EXPECT_EQ(Saved("options_fullscreen"), 1);
    // The window could not go full screen: it takes the wish back, as it does on a refusal.
    engine::Device::SetFullScreen(false);
    menus.Step();
    EXPECT_EQ(label.text(), "Full screen: Off");
    EXPECT_EQ(Saved("options_fullscreen"), 0);
}

} // namespace
} // namespace game
