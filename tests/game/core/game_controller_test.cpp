/*
 * Checks how a game controller's creation settles the saved data: it fills an empty store,
 * replaces data of another version and loads the settings from current data. The fixture clears
 * the shared preference store, a test seeds and commits the data of an earlier run, and creating a
 * controller then queues writes that are compared as text before a commit. The sound toggle, the
 * level keys, the gyroscope switch and the start through the splash scene are covered as well. The
 * store and the controller's settings are static and outlive each test's world, so set-up and
 * tear-down put them back.
 */
#include "game/core/game_controller.hpp"

#include "engine/core/content.hpp"
#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/scenes/scene_list.hpp"

#include <gtest/gtest.h>

#include "first_run_data.hpp"
#include "pending_writes.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

using Data = std::map<std::string, std::int32_t>;
using Writes = std::vector<std::string>;

// The level codes in the order the data reset writes them: act-major.
constexpr const char* kLevelCodes[] = {"11", "12", "13", "14", "21", "22", "23", "24",
                                       "31", "32", "33", "34", "41", "42", "43", "44"};

using test::FirstRunData;

class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Content::SetRoots(
            {std::filesystem::path(SEASONS_FIXTURES_DIR) / "language" / "two_languages"});
        engine::Device::SetLanguageOverride("English");
        // The commit matters as much as the deletion: left pending, the deletion would show up
        // among the writes that the tests compare.
        store().DeleteAll();
        store().Commit();
        // Zero differs from the first-run value of 1, so a later 1 proves that creating the
        // controller assigned the setting.
        GameController::ads = 0;
        GameController::sound = 0;
    }
    // The device, content and scene values are static and would carry over into the next test. The
    // world is a fixture member, so it is destroyed only after this has run.
    void TearDown() override {
        engine::Device::SetHasGyroscope(false);
        engine::Device::SetGyroscopeEnabled(false);
        engine::Device::SetLanguageOverride("");
        engine::Content::SetRoots({});
        SceneController::currentAct = 0;
        SceneController::currentLevel = 0;
    }

    // One store serves the whole process, so tests share it unless it is emptied between them.
    static engine::PreferenceStore& store() { return engine::PreferenceStore::Instance(); }

    // Puts `data` in the store as an earlier run would have left it.
    static void Seed(const Data& data) {
        // Keys already in the store stay unless `data` overwrites them, so the tests that seed in
        // a loop call DeleteAll first.
        for (const auto& [key, value] : data) {
            store().SetInt(key, value);
        }
        // With the seed committed, whatever is pending afterwards came from the code under test.
        store().Commit();
    }
    // Includes writes not yet committed, so the result of a reset can be read straight after
    // creation.
    static Data Stored() {
        const auto all = store().All();
        return {all.begin(), all.end()};
    }
    static Writes PendingWrites() { return test::PendingWrites(store()); }

    // Each call adds another controller to the same world; the looping tests read the static
    // settings left by the latest one.
    GameController& CreateGameController() {
        return world.CreateObject("GameController").AddBehaviour<GameController>();
    }

    engine::World world;
};

TEST_F(GameControllerTest, AnEmptyStoreGetsTheDataOfAFirstRun) {
    CreateGameController();

    // Each write stands aside if another run has started the data afresh by the time it is committed.
    Writes expected{"delete all unless version=2"};
    for (const char* code : kLevelCodes) {
        expected.push_back(std::string("level_") + code + "_unlocked=0 if absent");
        expected.push_back(std::string("level_") + code + "_stars=0 if absent");
    }
    expected.insert(expected.end(), {"ads=1 if absent", "sound=1 if absent", "version=2 if absent"});
    EXPECT_EQ(PendingWrites(), expected);
    EXPECT_EQ(Stored(), FirstRunData());
    // 16 levels with two keys each make 32, and ads, sound and version bring it to 35.
    EXPECT_EQ(Stored().size(), 35u);
    EXPECT_EQ(GameController::ads, 1);
    EXPECT_EQ(GameController::sound, 1);
    // The main menu takes this for a first launch.
    EXPECT_EQ(store().GetInt("level_11_unlocked"), 0);
}

TEST_F(GameControllerTest, DataOfAnotherVersionIsWipedWithTheMilestoneFlags) {
    // One version below the current 2 and one above it: any difference causes the wipe, not just
    // older data.
    for (const std::int32_t storedVersion : {1, 3}) {
        SCOPED_TRACE(storedVersion);
        store().DeleteAll();
        Seed({{"version", storedVersion},
              {"ads", 0},
              {"sound", 0},
              {"level_11_unlocked", 1},
              {"level_23_unlocked", 1},
              {"level_23_stars", 3},
              {"level_51_unlocked", 1},
              {"LevelOneFinished", 1},
              {"ActOneFinished", 1},
              {"GameFinished", 1}});

        CreateGameController();

        // The maps must match key for key, so this also proves that level_51_unlocked and the
        // three milestone flags are gone.
        EXPECT_EQ(Stored(), FirstRunData());
        EXPECT_EQ(GameController::ads, 1);
        EXPECT_EQ(GameController::sound, 1);
        store().Commit();
    }
}

TEST_F(GameControllerTest, TheCurrentVersionLoadsTheSettingsAndWritesNothing) {
    struct Case {
        std::int32_t ads;
        std::int32_t sound;
    };
    // A sound value other than 0 and 1 is loaded as it is.
    for (const Case& c : {Case{1, 0}, Case{1, 1}, Case{0, 5}}) {
        SCOPED_TRACE(c.sound);
        store().DeleteAll();
        // The first-run data carries version 2, which is what keeps the controller from resetting
        // it.
        Data data = FirstRunData();
        data["ads"] = c.ads;
        data["sound"] = c.sound;
        data["level_23_unlocked"] = 1;
        data["level_23_stars"] = 3;
        data["LevelOneFinished"] = 1;
        Seed(data);

        CreateGameController();

        EXPECT_FALSE(store().hasPendingChanges());
        EXPECT_EQ(Stored(), data);
        EXPECT_EQ(GameController::ads, c.ads);
        EXPECT_EQ(GameController::sound, c.sound);
    }
}

TEST_F(GameControllerTest, TwoTogglesFromSoundOnSaveTheThreeSettingsTwice) {
    Seed(FirstRunData());
    CreateGameController();

    // A frame a toggle, so that each one's writes are seen before they are committed.
    GameController::SoundOnOff();
    EXPECT_EQ(GameController::sound, 0);
    // Unlike the first-run writes, these have no "if absent" condition, so they replace the stored
    // values.
    EXPECT_EQ(PendingWrites(), (Writes{"ads=1", "sound=0", "version=2"}));
    store().Commit();
    GameController::SoundOnOff();

    EXPECT_EQ(GameController::sound, 1);
    EXPECT_EQ(PendingWrites(), (Writes{"ads=1", "sound=1", "version=2"}));
    EXPECT_EQ(store().GetInt("sound"), 1);
}

TEST_F(GameControllerTest, TheToggleTurnsAnyValueAboveZeroOffAndAnyOtherOn) {
    struct Case {
        std::int32_t before;
        std::int32_t after;
    };
    for (const Case& c : {Case{1, 0}, Case{5, 0}, Case{0, 1}, Case{-1, 1}}) {
        SCOPED_TRACE(c.before);
        GameController::sound = c.before;
        // The toggle is static and works here without a controller. A value of 5 becomes 0 and -1
        // becomes 1, and the store gives the new value back before any commit.
        GameController::SoundOnOff();
        EXPECT_EQ(GameController::sound, c.after);
        EXPECT_EQ(store().GetInt("sound"), c.after);
    }
}

TEST_F(GameControllerTest, CreationKeepsItsObjectAndSwitchesAPresentGyroscopeOff) {
    engine::Device::SetHasGyroscope(true);
    // Switched on first, so that finding it off below can only be the controller's doing.
    engine::Device::SetGyroscopeEnabled(true);

    const GameController& controller = CreateGameController();

    EXPECT_TRUE(controller.sceneObject().isPersistent());
    EXPECT_FALSE(engine::Device::GyroscopeEnabled());
    ASSERT_NE(GameController::languageManager, nullptr);
    EXPECT_EQ(GameController::languageManager->GetString("back"), "Back");
}

TEST_F(GameControllerTest, LevelKeysAreFormedFromActAndLevel) {
    struct Case {
        std::int32_t act;
        std::int32_t level;
        const char* unlocked;
        const char* stars;
    };
    for (const Case& c : {Case{1, 1, "level_11_unlocked", "level_11_stars"},
                          Case{2, 3, "level_23_unlocked", "level_23_stars"},
                          Case{4, 4, "level_44_unlocked", "level_44_stars"},
                          // Finishing the last level unlocks this key, which nothing reads.
                          Case{5, 1, "level_51_unlocked", "level_51_stars"}}) {
        // Act and level are joined as digits with no separator: act 2, level 3 gives "23".
        EXPECT_EQ(GameController::LevelUnlockedKey(c.act, c.level), c.unlocked);
        EXPECT_EQ(GameController::LevelStarsKey(c.act, c.level), c.stars);
    }
}

TEST_F(GameControllerTest, TheSplashSceneCreatesOneGameControllerForTheWholeRun) {
    RegisterScenes(world);
    ASSERT_TRUE(world.LoadFirstScene());
    // Read before the first step, while the reset is still pending. Nothing in this test calls
    // Commit, yet no changes are left at the end, so the world's steps do the committing.
    EXPECT_EQ(PendingWrites().front(), "delete all unless version=2");
    world.Step(1.0f / 60.0f);

    // As with --scene Level23: the splash scene's persistent objects first, then the level.
    PrepareDirectStart("Level23");
    world.LoadScene("Level23");
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);

    EXPECT_EQ(world.activeScene().name, "Level23");
    std::vector<GameController*> controllers;
    world.FindObjectsOfType(controllers);
    // A count of one shows that the splash scene's controller survived the level load and that the
    // direct start added no second one.
    ASSERT_EQ(controllers.size(), 1u);
    EXPECT_TRUE(controllers[0]->sceneObject().isPersistent());
    EXPECT_FALSE(store().hasPendingChanges());
    EXPECT_EQ(Stored(), FirstRunData());
}

} // namespace
} // namespace game
