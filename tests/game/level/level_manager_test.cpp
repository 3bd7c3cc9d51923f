// The level hub: its timed start, the coin total, the star count and the best kept, the unlock order, the
// milestones, the two health points and the game-over menu, pause and resume, and the way back to the map.

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/game_controller.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/level/camera_follow.hpp"
#include "game/level/level_fixture.hpp"
#include "game/level/level_manager.hpp"
#include "game/player/player_input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::LevelManager;
using game::SceneController;

// The store is one per process, so what a test writes is still there for the next one unless it is
// cleared.
engine::PreferenceStore& Prefs() {
    return engine::PreferenceStore::Instance();
}

// Every level's keys back to a fresh install: only level 1-1 unlocked, no stars, no milestones.
void FreshPrefs() {
    Prefs().DeleteAll();
    Prefs().SetInt("level_11_unlocked", 1);
}

// Clears the saved progress and picks the level around each test, as both live outside the
// fixture. Tests that need another level call SetLevel before they build their LevelFixture, whose
// constructor would otherwise find 1-1.
class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        FreshPrefs();
        SetLevel(1, 1);
    }
    void TearDown() override {
        FreshPrefs();
        // Act 0 is what LevelFixture takes for "no level chosen", so tests elsewhere in the
        // process get its default again.
        SetLevel(0, 0);
    }
    static void SetLevel(int act, int level) {
        SceneController::currentAct = act;
        SceneController::currentLevel = level;
    }
    // Finishes the level with `coins` of the total collected.
    void FinishWith(test::LevelFixture& level, int coins) {
        // The count has to be in place before the event is raised, since the stars are worked out
        // from it while the event is handled. It replaces whatever the runner really collected.
        level.levelManager->levelCoins = coins;
        level.player->onLevelFinished.Raise();
    }
    std::string Text(test::LevelFixture& level, const char* path) {
        return level.world.Find(path)->GetBehaviour<engine::UiText>()->text();
    }
    // The volume of the source playing the act's music.
    static float MusicVolume(const test::LevelFixture& level) {
        // Looks for the first act's track, so it suits tests that play act 1. With no such source
        // the result is -1, which fails both a check for sound and a check for silence instead of
        // passing as a volume of 0.
        std::vector<engine::AudioSource*> sources;
        level.audio->sceneObject().GetBehaviours(sources);
        for (const engine::AudioSource* source : sources) {
            if (source->clip() == level.audio->levelClips[0]) {
                return source->volume();
            }
        }
        return -1.0f;
    }
};

constexpr float kFrame = test::FixtureWorld::kFrameTime;

// 20 coins, 2 boxes and 4 for the machine make 26. One Step is enough for the total, well before
// the runner is set up.
TEST_F(LevelManagerTest, TheCoinTotalCountsCoinsBoxesAndFourPerMachine) {
    test::LevelFixture level{test::OpenLevel()};
    for (int i = 0; i < 20; ++i) {
        level.AddCoin({5.5f + static_cast<float>(i), 4.5f, 0.0f});
    }
    level.AddSupriseBox({10, 5});
    level.AddSupriseBox({12, 5});
    // Its row is 7 long; it counts as 4 all the same.
    level.AddCoinMatic({30.5f, 1.5f, 0.0f}, 7, game::CoinDirection::up);
    level.Step();
    EXPECT_EQ(level.levelManager->totalCoins, 26);
    EXPECT_EQ(level.levelManager->levelCoins, 0);
    EXPECT_EQ(level.levelManager->playerHealth, 2);
}

TEST_F(LevelManagerTest, TheStartShowsTheHudAtOnceThenStartsTheRunnerAndTheCameraThenTheMusic) {
    SetLevel(4, 2);
    test::LevelFixture level{test::OpenLevel()};
    level.Step();
    // Read after the first frame, so the times below count from the level's start and not from the
    // building of the world.
    const double start = level.Now();
    level.world.Get<engine::Audio>().WaitForLoads();
    EXPECT_EQ(Text(level, "Canvas/HUD/LevelText"), "4-2");
    EXPECT_EQ(Text(level, "Canvas/HUD/HealthText"), "x2");
    EXPECT_EQ(Text(level, "Canvas/HUD/CoinText"), "0");
    EXPECT_EQ(level.levelManager->canvasTransform, level.world.Find("Canvas"));
    // With the frame already stepped this makes 29, or 0.483 s, just short of the start. The two
    // frames after it bring the count to 31, the same as StartLevel.
    level.Step(28); // 0.48 s
    EXPECT_FALSE(level.player->started());
    level.Step(2); // 0.5 s
    EXPECT_TRUE(level.player->started());
    EXPECT_TRUE(level.world.FindObjectOfType<game::CameraFollow>()->started());
    // One listener on each event: a second subscription would take two health points for one death
    // or handle a finish twice.
    EXPECT_EQ(level.player->onPlayerDead.Count(), 1);
    EXPECT_EQ(level.player->onLevelFinished.Count(), 1);

    // A second in, the fourth act's music starts (it fades in from the frame after the call).
    level.Step(60);
    const std::vector<engine::AudioClip*>& tracks = level.audio->levelClips;
    for (int track = 0; track < 3; ++track) {
        EXPECT_TRUE(level.StartTimes(tracks[static_cast<std::size_t>(track)]).empty()) << track;
    }
    // Tracks are indexed from 0, so act 4 plays entry 3. Exactly one start is expected, about
    // 1.017 s after `start`, give or take a frame and a half.
    const std::vector<double> started = level.StartTimes(tracks[3]);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NEAR(started[0] - start, 1.0 + kFrame, kFrame * 1.5);
}

TEST_F(LevelManagerTest, StarsByTheShareOfTheTotalCollected) {
    struct Case {
        int coins;
        int total;
        int stars;
    };
    // The limits are a quarter, a half and three quarters, each included: 6 of 24 earns one star
    // and 5 of 24 none, while 20 of 26 (0.77) earns three and 19 of 26 (0.73) two. More coins than
    // the total still gives three, and a total of 0 gives none instead of dividing by it.
    const Case cases[] = {{6, 24, 1}, {5, 24, 0}, {18, 24, 3}, {30, 24, 3}, {12, 24, 2}, {17, 24, 2},
                          {0, 0, 0},  {3, 0, 0},  {1, 4, 1},   {2, 3, 2},   {20, 26, 3}, {19, 26, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelManager::StarCount(c.coins, c.total), c.stars) << c.coins << " of " << c.total;
    }
}

TEST_F(LevelManagerTest, AFinishSavesBetterStarsOnlyAndTheScreenShowsThisRunsStars) {
    struct Run {
        int coins;
        int savedAfter;
    };
    // A total of 24: 18 coins earn 3, 12 earn 2, 24 earn 3.
    const Run runs[] = {{12, 2}, {18, 3}, {12, 3}, {0, 3}};
    // The preferences are deliberately not cleared between runs, as each run is judged against the
    // best left by those before it. The third earns 2 stars and the saved 3 stays, yet finishStars
    // still reports 2.
    for (const Run& run : runs) {
        test::LevelFixture level{test::OpenLevel()};
        for (int i = 0; i < 24; ++i) {
            level.AddCoin({5.5f + static_cast<float>(i), 5.5f, 0.0f});
        }
        level.StartLevel();
        FinishWith(level, run.coins);
        EXPECT_EQ(Prefs().GetInt("level_11_stars"), run.savedAfter) << run.coins;
        EXPECT_EQ(level.levelManager->finishStars(), LevelManager::StarCount(run.coins, 24));
        EXPECT_TRUE(level.levelManager->levelCompleteMenu->activeSelf());
        EXPECT_TRUE(level.levelManager->finished());
    }
}

TEST_F(LevelManagerTest, FinishingUnlocksTheNextLevelInTheActThenTheNextAct) {
    struct Case {
        int act;
        int level;
        const char* unlocked;
    };
    // Levels 1 to 3 lead to the next level of the same act, and level 4 leads to the first of the
    // next act: 2-4 unlocks 3-1. Finishing 4-4 writes a key for act 5 in the same way.
    const Case cases[] = {{1, 1, "level_12_unlocked"}, {3, 2, "level_33_unlocked"},
                          {1, 3, "level_14_unlocked"}, {2, 4, "level_31_unlocked"},
                          {1, 4, "level_21_unlocked"}, {4, 4, "level_51_unlocked"}};
    for (const Case& c : cases) {
        // Cleared for each case, or keys unlocked by earlier cases would spoil the count of two
        // below.
        FreshPrefs();
        SetLevel(c.act, c.level);
        test::LevelFixture level{test::OpenLevel()};
        level.StartLevel();
        FinishWith(level, 0);
        EXPECT_EQ(Prefs().GetInt(c.unlocked), 1) << c.act << "-" << c.level;
        int unlockedKeys = 0;
        for (const auto& [key, value] : Prefs().All()) {
            unlockedKeys += key.ends_with("_unlocked") && value == 1 ? 1 : 0;
        }
        EXPECT_EQ(unlockedKeys, 2) << "1-1 and the next, no other level";
    }
}

TEST_F(LevelManagerTest, AnUnlockedNextLevelIsNotWrittenAgain) {
    SetLevel(1, 2);
    // Unlocking stores 1, so a 7 that survives shows the write was skipped, where a 1 here could
    // not tell the difference.
    Prefs().SetInt("level_13_unlocked", 7); // whatever it holds stays
    test::LevelFixture level{test::OpenLevel()};
    level.StartLevel();
    FinishWith(level, 0);
    EXPECT_EQ(Prefs().GetInt("level_13_unlocked"), 7);
}

TEST_F(LevelManagerTest, MilestonesAreReportedForLevels11And14And44Only) {
    struct Case {
        int act;
        int level;
        const char* milestone; // null: none
    };
    // The cases without a milestone include near misses: 2-4 ends an act and 4-1 belongs to the
    // last act listed, yet neither reports anything.
    const Case cases[] = {{1, 1, "LevelOneFinished"},
                          {1, 4, "ActOneFinished"},
                          {4, 4, "GameFinished"},
                          {2, 2, nullptr},
                          {1, 2, nullptr},
                          {2, 4, nullptr},
                          {4, 1, nullptr}};
    for (const Case& c : cases) {
        FreshPrefs();
        SetLevel(c.act, c.level);
        test::LevelFixture level{test::OpenLevel()};
        level.StartLevel();
        FinishWith(level, 0);
        for (const char* key : {"LevelOneFinished", "ActOneFinished", "GameFinished"}) {
            // The null test has to come first, because comparing a std::string with a null pointer
            // is undefined.
            const bool reported = c.milestone != nullptr && std::string(key) == c.milestone;
            EXPECT_EQ(Prefs().GetInt(key), reported ? 1 : 0) << c.act << "-" << c.level << " " << key;
        }
    }
}

TEST_F(LevelManagerTest, TwoDeathsTakeBothHealthPointsAndTheGameOverMenuOpensASecondAfterTheLast) {
    test::LevelFixture level{test::OpenLevel()};
    level.world.Get<engine::Audio>().WaitForLoads();
    level.StartLevel();
    level.Step(60); // the music is fading in
    // Taken partway through the fade-in, so the fade-out is measured against the volume at the
    // moment of death and not against the full music volume.
    const float playing = MusicVolume(level);
    ASSERT_GT(playing, 0.0f);
    level.player->onPlayerDead.Raise();
    EXPECT_EQ(level.levelManager->playerHealth, 1);
    EXPECT_EQ(Text(level, "Canvas/HUD/HealthText"), "x1");
    // The music fades out over a second: about half as loud half a second on, silent after the second.
    level.Step(30);
    EXPECT_NEAR(MusicVolume(level), playing * 0.5f, playing * 0.1f);
    // 55 frames after the death, or 0.92 s, the music is still just audible; ten more make 1.08 s
    // and it is silent. The last 25 reach 1.5 s, long enough for a menu wrongly opened by the
    // first death to show.
    level.Step(25);
    EXPECT_GT(MusicVolume(level), 0.0f);
    level.Step(10);
    EXPECT_EQ(MusicVolume(level), 0.0f);
    level.Step(25);
    EXPECT_FALSE(level.levelManager->gameOverMenu->activeSelf());

    level.player->onPlayerDead.Raise();
    EXPECT_EQ(level.levelManager->playerHealth, 0);
    EXPECT_EQ(Text(level, "Canvas/HUD/HealthText"), "x0");
    // The 59th frame is the last one before the full second and the 60th completes it, so the
    // delay is pinned to a single frame.
    level.Step(59);
    EXPECT_FALSE(level.levelManager->gameOverMenu->activeSelf());
    level.Step(1);
    EXPECT_TRUE(level.levelManager->gameOverMenu->activeSelf());
}

TEST_F(LevelManagerTest, PauseStopsTheRunnerUnderThePauseMenuAndContinueStartsItAgain) {
    test::LevelFixture level{test::OpenLevel()};
    level.StartLevel();
    level.Step(10);
    int stopped = 0;
    int started = 0;
    // These listeners count how often each event is raised, so a pause that stopped the runner
    // twice would show even though the runner's state looked right.
    level.player->onPlayerStopped.Add([&] { ++stopped; });
    level.player->onPlayerStarted.Add([&] { ++started; });
    level.levelManager->PauseGame();
    // Checked with no Step in between: pausing takes effect within the call. The 30 frames that
    // follow show that the runner also stays put while the world goes on stepping.
    EXPECT_FALSE(level.player->started());
    EXPECT_TRUE(level.levelManager->pauseMenu->activeSelf());
    const float x = level.player->sceneObject().position().x;
    level.Step(30);
    EXPECT_FLOAT_EQ(level.player->sceneObject().position().x, x);
    level.levelManager->ContinueFromPauseMenu();
    EXPECT_FALSE(level.levelManager->pauseMenu->activeSelf());
    EXPECT_TRUE(level.player->started());
    level.Step(10);
    EXPECT_GT(level.player->sceneObject().position().x, x);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(started, 1);
}

TEST_F(LevelManagerTest, TheLevelCompleteButtonLoadsTheMainMenuSceneOnItsLevelMap) {
    test::LevelFixture level{test::OpenLevel()};
    level.world.RegisterScene({"SplashScene", {}, {}});
    // The scene's builder makes just a canvas with the two menus, both switched off, which is all
    // this test looks up after the load.
    level.world.RegisterScene({"MainMenuScene", {}, [](engine::World& w, const void*) {
                                   engine::SceneObject& canvas = w.CreateObject("Canvas");
                                   canvas.AddBehaviour<engine::Canvas>();
                                   w.CreateObject("MainMenu", &canvas).SetActive(false);
                                   w.CreateObject("LevelSelectionMenu", &canvas).SetActive(false);
                               }});
    level.world.CreateObject("SceneController").AddBehaviour<SceneController>();
    level.StartLevel();
    FinishWith(level, 0);
    level.Step(2);
    engine::SceneObject* button = level.world.Find("Canvas/LevelCompleteMenu/Panel/ContinueButton");
    ASSERT_NE(button, nullptr);
    button->GetBehaviour<engine::UiButton>()->Press();
    // Pressing the button does not change the scene within the call; the level is still active
    // here, and the change shows after the two frames below.
    EXPECT_NE(level.world.activeScene().name, "MainMenuScene") << "one frame later";
    level.Step(2);
    EXPECT_EQ(level.world.activeScene().name, "MainMenuScene");
    level.Step(70); // the fade-in of the main menu
    EXPECT_NE(level.world.Find("Canvas/LevelSelectionMenu"), nullptr);
}

} // namespace
