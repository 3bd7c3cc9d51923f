// Two runs of the game on one data folder. Each reads the saves when it starts and writes when it has
// something to keep; another run (here another connection to the store's file) commits in between. A
// first run's fresh start stands aside when the other run has made one and played since, and a finish
// never lowers the stars, the unlock or the milestone the other run saved.

#include "engine/core/content.hpp"
#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/other_connection.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/core/game_controller.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/level/level_fixture.hpp"
#include "game/level/level_manager.hpp"

#include <gtest/gtest.h>

#include "first_run_data.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace game {
namespace {

namespace fs = std::filesystem;
using Data = std::map<std::string, std::int32_t>;

engine::PreferenceStore& Store() {
    return engine::PreferenceStore::Instance();
}

class SharedSavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        dir_ = fs::temp_directory_path() / ("shared-saves-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.db";
    }
    void TearDown() override {
        Store().Close();
        Store().DeleteAll();
        Store().Commit();
        SceneController::currentAct = 0;
        SceneController::currentLevel = 0;
        engine::Content::SetRoots({});
        engine::Device::SetLanguageOverride("");
        fs::remove_all(dir_);
    }

    // What the file holds, as the next run reads it.
    Data Saved() const {
        engine::PreferenceStore reader;
        EXPECT_TRUE(reader.OpenForReading(file_));
        const auto all = reader.All();
        return {all.begin(), all.end()};
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(SharedSavesTest, AFirstRunStandsAsideForTheFreshStartAndFinishAnotherRunSavedMeanwhile) {
    engine::Content::SetRoots({fs::path(SEASONS_FIXTURES_DIR) / "language" / "two_languages"});
    engine::Device::SetLanguageOverride("English");
    ASSERT_TRUE(Store().Open(file_, std::chrono::milliseconds(0)));
    engine::World world;
    // Created on an empty store: this run starts the data afresh.
    world.CreateObject("GameController").AddBehaviour<GameController>();
    ASSERT_EQ(Store().GetInt("version"), GameController::version);
    ASSERT_TRUE(Store().hasPendingChanges());

    test::OtherConnection other(file_);
    ASSERT_TRUE(other.Exec(test::InsertSql(test::FinishedLevelOneOne())));
    world.Step(1.0f / 60.0f);

    // The other run's saves stand, sound setting too, and this run goes on from them: its menu opens
    // 1-1 instead of sending the player to the tutorial.
    EXPECT_FALSE(Store().hasPendingChanges());
    EXPECT_EQ(Saved(), test::FinishedLevelOneOne());
    EXPECT_EQ(Store().GetInt("level_11_unlocked"), 1);
    EXPECT_EQ(Store().GetInt("level_11_stars"), 3);
}

// Level 1-1 started when nothing was won there yet; another run finishes it before this one does. This
// run's finish earns fewer stars (saved: the more), as many (nothing to lower), or more (saved).
TEST_F(SharedSavesTest, AFinishNeverLowersWhatAnotherRunSavedMeanwhile) {
    struct Case {
        int otherStars;
        int coins; // of 24
        int shown;
        int saved;
    };
    for (const Case& c : {Case{3, 12, 2, 3}, Case{2, 12, 2, 2}, Case{1, 18, 3, 3}}) {
        SCOPED_TRACE(c.otherStars);
        Store().Close();
        fs::remove(file_);
        {
            engine::PreferenceStore first;
            ASSERT_TRUE(first.Open(file_));
            for (const auto& [key, value] : test::FirstRunData()) {
                first.SetInt(key, value);
            }
            first.SetInt("level_11_unlocked", 1);
        }
        ASSERT_TRUE(Store().Open(file_, std::chrono::milliseconds(0)));
        SceneController::currentAct = 1;
        SceneController::currentLevel = 1;
        test::LevelFixture level{test::OpenLevel()};
        for (int i = 0; i < 24; ++i) {
            level.AddCoin({5.5f + static_cast<float>(i), 5.5f, 0.0f});
        }
        level.StartLevel();

        Data otherFinish{{"level_11_stars", c.otherStars}, {"level_12_unlocked", 1}, {"LevelOneFinished", 1}};
        test::OtherConnection other(file_);
        ASSERT_TRUE(other.Exec(test::InsertSql(otherFinish)));
        level.levelManager->levelCoins = c.coins;
        level.player->onLevelFinished.Raise();
        level.world.Step(1.0f / 60.0f);

        EXPECT_EQ(level.levelManager->finishStars(), c.shown);
        EXPECT_FALSE(Store().hasPendingChanges());
        const Data saved = Saved();
        EXPECT_EQ(saved.at("level_11_stars"), c.saved);
        EXPECT_EQ(saved.at("level_12_unlocked"), 1);
        EXPECT_EQ(saved.at("LevelOneFinished"), 1);
        EXPECT_EQ(Store().GetInt("level_11_stars"), c.saved) << "the run goes on from what is saved";
    }
}

} // namespace
} // namespace game
