// The level-selection map as the main-menu scene holds it: it shows the saved progress (locks, stars,
// connectors and the marker), opens a level behind the loading screen or the tutorial at once, blocks a
// second tap while it does, ignores a code no level has, and slides back to the main menu.

#include "game/frontend/level_selection.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/frontend/scene_controller.hpp"

#include <gtest/gtest.h>

#include "menu_scene.hpp"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

using Data = std::map<std::string, std::int32_t>;

// Level codes by button index: act-major.
std::string Code(int button) {
    // Integer division picks the act and the remainder the level, both counted from 1: button 6
    // gives 6 / 4 + 1 = 2 and 6 % 4 + 1 = 3, so "23".
    return std::to_string(button / 4 + 1) + std::to_string(button % 4 + 1);
}

class LevelSelectionTest : public ::testing::Test {
protected:
    // Opens the map on the main-menu scene with `data` saved.
    void OpenMap(const Data& data = {}) {
        // Seeded before the scene opens, so the map finds the data when it is first shown. The
        // store was emptied when `menus` was built.
        test::MenuScene::Seed(data);
        menus.OpenMainMenuScene(true);
        selection = menus.world.FindObjectOfType<LevelSelection>();
        // ASSERT_NE returns from the function it stands in, so this helper has to return void.
        ASSERT_NE(selection, nullptr);
    }
    engine::UiImage& ButtonImage(int b) { return menus.Image("Canvas/LevelSelectionMenu/Level" + Code(b)); }
    // The lookup goes through the canvas's children, so it also finds the disabler, or the whole
    // map, while inactive. That lets tests check that it is off.
    engine::SceneObject& Disabler() { return menus.Object("Canvas/LevelSelectionMenu/MenuDisabler"); }
    // The buttons whose animator plays the marker.
    std::vector<int> Marked() {
        std::vector<int> marked;
        for (int b = 0; b < 16; ++b) {
            if (ButtonImage(b).sceneObject().GetBehaviour<engine::Animator>()->IsInState("CurrentLevel")) {
                marked.push_back(b);
            }
        }
        return marked;
    }
    // Besides collecting the lit connectors, this fails the test when one is hidden or has a
    // colour that is neither the on nor the off colour.
    std::vector<int> ConnectorsOn() {
        std::vector<int> on;
        for (int c = 0; c < 12; ++c) {
            EXPECT_EQ(selection->connectorImages[c]->sceneObject().activeInHierarchy(), true);
            if (selection->connectorImages[c]->color == selection->connectorOn) {
                on.push_back(c);
            } else {
                EXPECT_EQ(selection->connectorImages[c]->color, selection->connectorOff) << "connector " << c;
            }
        }
        return on;
    }

    // Built anew for each test, which also empties the saved data.
    test::MenuScene menus;
    // Belongs to `menus.world`. It stays null until OpenMap has run, so a test that opens the
    // scene another way must look the map up itself.
    LevelSelection* selection = nullptr;
};

TEST_F(LevelSelectionTest, FreshDataShowsEveryLevelLockedAndTheMarkerOnTheFirst) {
    OpenMap();
    for (int b = 0; b < 16; ++b) {
        SCOPED_TRACE("level " + Code(b));
        EXPECT_EQ(ButtonImage(b).sprite, selection->lockedLevelButtonSprite);
        EXPECT_EQ(ButtonImage(b).color, selection->lockedColor);
        EXPECT_FALSE(ButtonImage(b).sceneObject().GetBehaviour<engine::UiButton>()->interactable);
        EXPECT_TRUE(selection->lockerImages[b]->sceneObject().activeInHierarchy());
        EXPECT_FALSE(selection->levelNumberTexts[b]->sceneObject().activeSelf());
        // Stars lie three to a button in button order: button 5 owns stars 15, 16 and 17.
        for (int s = 3 * b; s < 3 * b + 3; ++s) {
            EXPECT_FALSE(selection->starImages[s]->sceneObject().activeSelf());
            EXPECT_EQ(selection->starImages[s]->color, selection->starOffColor);
        }
    }
    EXPECT_EQ(ConnectorsOn(), std::vector<int>{});
    // With nothing unlocked the marker still falls on button 0, although that level is locked.
    EXPECT_EQ(Marked(), std::vector<int>{0});
    // The titles come from the language table.
    EXPECT_EQ(selection->levelSelectionTitle->text(), "Year-Round Trip");
    EXPECT_EQ(selection->springTitle->text(), "Spring");
    EXPECT_EQ(selection->winterTitle->text(), "Winter");
}

struct Progress {
    const char* name;
    std::vector<const char*> unlocked;
    std::vector<int> connectorsOn;
    int marked;
    // Levels whose key holds -1 (by hand or by an older build): locked like 0.
    std::vector<const char*> storedAsMinusOne = {};
};

TEST(LevelSelectionProgressTest, UnlockedLevelsLightTheirConnectorsAndTheFurthestCarriesTheMarker) {
    const Progress cases[] = {
        {"after the tutorial", {"11"}, {}, 0},
        {"the first act and 2-1", {"11", "12", "13", "14", "21"}, {0, 1, 2}, 4},
        {"a gap before 3-2", {"11", "12", "32"}, {0, 6}, 9},
        {"everything",
         {"11", "12", "13", "14", "21", "22", "23", "24", "31", "32", "33", "34", "41", "42", "43", "44"},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         15},
        {"keys at -1", {"11", "12"}, {0}, 1, {"13", "21", "44"}},
    };
    for (const Progress& c : cases) {
        SCOPED_TRACE(c.name);
        test::MenuScene fresh;
        Data data;
        for (const char* code : c.unlocked) {
            data[std::string("level_") + code + "_unlocked"] = 1;
        }
        for (const char* code : c.storedAsMinusOne) {
            data[std::string("level_") + code + "_unlocked"] = -1;
        }
        test::MenuScene::Seed(data);
        fresh.OpenMainMenuScene(true);
        LevelSelection* selection = fresh.world.FindObjectOfType<LevelSelection>();
        ASSERT_NE(selection, nullptr);
        std::set<int> unlockedButtons;
        for (const char* code : c.unlocked) {
            unlockedButtons.insert(4 * (code[0] - '1') + (code[1] - '1'));
        }
        std::vector<int> on;
        std::vector<int> marked;
        for (int b = 0; b < 16; ++b) {
            engine::UiImage& image = fresh.Image("Canvas/LevelSelectionMenu/Level" + Code(b));
            const bool unlocked = unlockedButtons.count(b) > 0;
            EXPECT_EQ(image.sprite == selection->unlockedLevelButtonSprite, unlocked) << Code(b);
            EXPECT_EQ(image.color, unlocked ? selection->unlockedColor : selection->lockedColor) << Code(b);
            EXPECT_EQ(image.sceneObject().GetBehaviour<engine::UiButton>()->interactable, unlocked)
                << Code(b);
            EXPECT_EQ(selection->lockerImages[b]->sceneObject().activeSelf(), !unlocked) << Code(b);
            if (unlocked) {
                EXPECT_EQ(selection->levelNumberTexts[b]->text(),
                          Code(b).substr(0, 1) + "-" + Code(b).substr(1));
                EXPECT_TRUE(selection->levelNumberTexts[b]->sceneObject().activeInHierarchy());
                for (int s = 3 * b; s < 3 * b + 3; ++s) {
                    EXPECT_TRUE(selection->starImages[s]->sceneObject().activeSelf());
                    EXPECT_EQ(selection->starImages[s]->color, selection->starOffColor);
                }
            }
            if (image.sceneObject().GetBehaviour<engine::Animator>()->IsInState("CurrentLevel")) {
                marked.push_back(b);
            }
        }
        for (int i = 0; i < 12; ++i) {
            if (selection->connectorImages[i]->color == selection->connectorOn) {
                on.push_back(i);
            }
        }
        EXPECT_EQ(on, c.connectorsOn);
        EXPECT_EQ(marked, std::vector<int>{c.marked});
    }
}

TEST_F(LevelSelectionTest, AStarCountLightsThatManyStarsAndLeavesTheRestAsTheyAre) {
    test::MenuScene::Seed({{"level_11_unlocked", 1},
                           {"level_12_unlocked", 1},
                           {"level_13_unlocked", 1},
                           {"level_14_unlocked", 1},
                           {"level_11_stars", 2},
                           {"level_12_stars", 0},
                           {"level_13_stars", 7},
                           {"level_14_stars", 1}});
    // Opens the main menu instead of the map, so the map object exists but is still inactive and
    // its stars can be painted before it reads the progress.
    menus.world.FindObjectOfType<SceneController>()->LoadSceneSingle("MainMenuScene", false);
    ASSERT_TRUE(menus.StepUntil([&] { return menus.world.Find("Canvas/MainMenu") != nullptr; }));
    LevelSelection& map = *menus.Object("Canvas/LevelSelectionMenu").GetBehaviour<LevelSelection>();
    // A colour the content never uses, to see which stars the map leaves alone.
    const engine::Color untouched{0.1f, 0.9f, 0.3f, 1.0f};
    // Every star is switched on as well, so a hidden star later on proves that the map hid it.
    for (engine::UiImage* star : map.starImages) {
        star->color = untouched;
        star->sceneObject().SetActive(true);
    }
    // No frame is stepped between this and the checks: activating the object is enough to make the
    // map show the progress.
    menus.Object("Canvas/LevelSelectionMenu").SetActive(true);

    const std::vector<engine::Color> expected = {
        map.starOnColor,  map.starOnColor,  untouched,        // 1-1: two of three
        map.starOffColor, map.starOffColor, map.starOffColor, // 1-2: none
        map.starOnColor,  map.starOnColor,  map.starOnColor,  // 1-3: a count above three lights its three
        map.starOnColor,  untouched,        untouched,        // 1-4: one, and none from its neighbour
        map.starOffColor,                                     // 2-1: locked
    };
    // Twelve stars belong to the four levels of act 1; the thirteenth, star 12, is the first of
    // the locked 2-1.
    for (int s = 0; s < 13; ++s) {
        EXPECT_EQ(map.starImages[s]->color, expected[s]) << "star " << s;
        // Only the stars of unlocked levels show.
        EXPECT_EQ(map.starImages[s]->sceneObject().activeSelf(), s < 12) << "star " << s;
    }
}

TEST_F(LevelSelectionTest, ALevelCodeSetsTheActAndLevelAndAsksForItsSceneHalfASecondLater) {
    // Only 3-4 is unlocked, so a level opens even when those before it are locked.
    OpenMap({{"level_34_unlocked", 1}});
    menus.Tap("Canvas/LevelSelectionMenu/Level34");
    EXPECT_EQ(SceneController::currentAct, 3);
    EXPECT_EQ(SceneController::currentLevel, 4);
    EXPECT_TRUE(Disabler().activeSelf());
    // The scene controller's cover starts with the load: nothing before the half second.
    menus.StepSeconds(0.45f);
    EXPECT_EQ(menus.world.Find("Canvas/faderImage"), nullptr);
    // The two waits are 27 and 6 frames, which puts the checks on either side of the 30 frames
    // that half a second takes.
    menus.StepSeconds(0.1f);
    EXPECT_NE(menus.world.Find("Canvas/faderImage"), nullptr);
    // Once covered, the loading screen names the level.
    ASSERT_TRUE(menus.StepUntil([&] { return menus.world.Find("Canvas/LevelLoader") != nullptr; }, 1.1f));
    EXPECT_EQ(menus.Object("Canvas/LevelLoader/Panel/LevelTitle").GetBehaviour<engine::UiText>()->text(),
              "3-4");
    // The scene is read in the background: on a busy machine that may take a while.
    ASSERT_TRUE(menus.StepUntil([&] { return menus.Showing("Level34"); }, 60.0f));
}

TEST_F(LevelSelectionTest, TheTutorialButtonClearsTheActAndLevelAndLoadsTheTutorialAtOnce) {
    OpenMap();
    // Values other than 0, so the zeros below can only come from the button.
    SceneController::currentAct = 2;
    SceneController::currentLevel = 3;
    menus.Tap("Canvas/LevelSelectionMenu/Tutorial");
    EXPECT_EQ(SceneController::currentAct, 0);
    EXPECT_EQ(SceneController::currentLevel, 0);
    EXPECT_TRUE(Disabler().activeSelf());
    menus.StepSeconds(0.45f);
    EXPECT_TRUE(menus.Showing("MainMenuScene"));
    menus.StepSeconds(0.1f);
    // Six more frames are enough because this path has no covering fade and no loading screen
    // before the scene changes.
    EXPECT_TRUE(menus.Showing("TutorialScene"));
    // Were the flag set, the next main-menu scene would open the map instead of the main menu.
    EXPECT_FALSE(menus.world.FindObjectOfType<SceneController>()->activateLevelSelectionMenu);
}

TEST_F(LevelSelectionTest, ASecondTapDuringTheWaitReachesNoButton) {
    OpenMap({{"level_11_unlocked", 1}, {"level_12_unlocked", 1}});
    menus.Tap("Canvas/LevelSelectionMenu/Level11");
    menus.StepSeconds(0.2f);
    // Level 1-2 is unlocked and its button takes taps, so the disabler lying on top is the only
    // thing that keeps this one away.
    EXPECT_EQ(menus.TapTarget("Canvas/LevelSelectionMenu/Level12"), &Disabler());
    menus.Tap("Canvas/LevelSelectionMenu/Level12");
    // The second tap would have made this 2; the loading screen below then confirms that 1-1 is
    // the level being opened.
    EXPECT_EQ(SceneController::currentLevel, 1);
    ASSERT_TRUE(menus.StepUntil([&] { return menus.world.Find("Canvas/LevelLoader") != nullptr; }, 1.5f));
    EXPECT_EQ(menus.Object("Canvas/LevelLoader/Panel/LevelTitle").GetBehaviour<engine::UiText>()->text(),
              "1-1");
}

TEST_F(LevelSelectionTest, ACodeNoLevelHasIsIgnoredWithAnErrorLineNamingIt) {
    OpenMap({{"level_11_unlocked", 1}});
    // Too short, a level or an act beyond 4, a letter for the act, too long, and a scene name in
    // place of a code.
    for (const char* code : {"", "1", "15", "50", "a1", "111", "Level11"}) {
        SCOPED_TRACE(code);
        selection->OpenLevel(code);
        // The line contains the code, so each pass counts its own line and not those of the
        // earlier codes.
        EXPECT_EQ(test::MenuScene::LogLines(std::string("No level has the code \"") + code +
                                            "\": nothing is loaded"),
                  1);
        EXPECT_EQ(SceneController::currentAct, 0);
        EXPECT_EQ(SceneController::currentLevel, 0);
        EXPECT_FALSE(Disabler().activeSelf());
    }
    // Far longer than the half second a level waits before its load, so a load started by one of
    // the codes would show by now.
    menus.StepSeconds(2.0f);
    EXPECT_TRUE(menus.Showing("MainMenuScene"));
    EXPECT_EQ(menus.world.Find("Canvas/faderImage"), nullptr);
}

TEST_F(LevelSelectionTest, TheBackButtonSlidesTheMapAwayAndShowsTheMainMenu) {
    OpenMap({{"level_11_unlocked", 1}});
    engine::Animator& animator = *menus.Object("Canvas/LevelSelectionMenu").GetBehaviour<engine::Animator>();
    menus.Tap("Canvas/LevelSelectionMenu/Back");
    EXPECT_TRUE(Disabler().activeSelf());
    // The tap itself leaves the animator in its state; the slide only begins in a later frame.
    EXPECT_TRUE(animator.IsInState("LevelSelectionOn"));
    menus.StepSeconds(0.1f);
    EXPECT_TRUE(animator.IsInState("LevelSelectionOff"));
    menus.StepSeconds(0.45f);
    EXPECT_NE(menus.world.Find("Canvas/LevelSelectionMenu"), nullptr);
    // The map is still there 33 frames after the tap and gone after 39, so it is hidden a little
    // over half a second after the press.
    menus.StepSeconds(0.1f);
    EXPECT_EQ(menus.world.Find("Canvas/LevelSelectionMenu"), nullptr);
    EXPECT_NE(menus.world.Find("Canvas/MainMenu"), nullptr);
    // The disabler must be off again before the map is next shown, or it would swallow every tap
    // there.
    EXPECT_FALSE(Disabler().activeSelf());
    // Opened again, the map takes taps again.
    menus.Tap("Canvas/MainMenu/Play");
    // Long enough for both the delay after Play and the map's slide, so the button is at rest when
    // its centre is hit.
    menus.StepSeconds(0.9f);
    EXPECT_EQ(menus.TapTarget("Canvas/LevelSelectionMenu/Level11"),
              &menus.Object("Canvas/LevelSelectionMenu/Level11"));
}

} // namespace
} // namespace game
