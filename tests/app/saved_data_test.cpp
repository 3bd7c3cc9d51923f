// What the program leaves in the preference store across runs, seen through its own prefs commands.

#include "program.hpp"

#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/scenes/scene_list.hpp"

#include <gtest/gtest.h>

#include "first_run_data.hpp"

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Data = std::map<std::string, std::int32_t>;

using test::FirstRunData;

// The shipped content folder of the source tree.
constexpr const char* kContentDir = SEASONS_SOURCE_DIR "/content";

class SavedDataTest : public ::testing::Test {
protected:
    // Each test starts from an empty data folder, as a first run does.
    void SetUp() override { data_ = test::FreshDir("saved-data"); }
    void TearDown() override { std::filesystem::remove_all(data_); }

    std::string dataDir() const { return data_.string(); }
    // Where the program keeps its preference store inside the data folder.
    std::filesystem::path storeFile() const { return data_ / "prefs.db"; }

    void Play() {
        const test::ProgramResult run = test::RunProgram(
            {"--headless", "--quit-after", "1", "--data-dir", dataDir(), "--content-dir", kContentDir});
        ASSERT_EQ(run.exitCode, 0);
    }
    void Set(const std::string& key, std::int32_t value) {
        ASSERT_EQ(
            test::RunProgram({"prefs", "set", key, std::to_string(value), "--data-dir", dataDir()}).exitCode,
            0);
    }
    // `seasons-run prefs list`: one "key value" line per key.
    Data List() {
        const test::ProgramResult list = test::RunProgram({"prefs", "list", "--data-dir", dataDir()});
        EXPECT_EQ(list.exitCode, 0);
        Data data;
        std::istringstream lines(list.out);
        std::string key;
        std::int32_t value;
        while (lines >> key >> value) {
            data[key] = value;
        }
        return data;
    }

private:
    std::filesystem::path data_;
};

TEST_F(SavedDataTest, AFirstRunSavesLockedLevelsWithSoundOn) {
    Play();
    EXPECT_EQ(List(), FirstRunData());
}

TEST_F(SavedDataTest, ALaterRunKeepsProgressSettingsAndMilestones) {
    Play();
    Set("level_11_unlocked", 1);
    Set("level_11_stars", 2);
    Set("sound", 0);
    Set("LevelOneFinished", 1);
    Data expected = List();

    Play();
    EXPECT_EQ(List(), expected);
}

TEST_F(SavedDataTest, DataOfVersionOneIsResetByTheNextRun) {
    Play();
    Set("level_23_unlocked", 1);
    Set("level_23_stars", 3);
    Set("sound", 0);
    Set("LevelOneFinished", 1);
    Set("version", 1);

    Play();
    EXPECT_EQ(List(), FirstRunData());
}

// The game is killed the frame after it wrote a level's stars: what the finished frames wrote survives.
TEST_F(SavedDataTest, KillingTheGameKeepsWhatWasWrittenBeforeTheFrameEnded) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(ready[0]);
        engine::Log::SetEcho(false);
        engine::PreferenceStore::Instance().Open(storeFile());
        engine::Content::SetRoots({kContentDir});
        engine::World world;
        game::RegisterScenes(world);
        if (!world.LoadFirstScene()) {
            _exit(1);
        }
        world.Step(1.0f / 60.0f);
        // As a level finish does.
        engine::PreferenceStore::Instance().SetInt("level_23_stars", 3);
        world.Step(1.0f / 60.0f);
        const char done = 1;
        if (write(ready[1], &done, 1) != 1) {
            _exit(1);
        }
        for (;;) {
            pause();
        }
    }
    close(ready[1]);
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1) << "the game process ended before its second frame";
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    Data expected = FirstRunData();
    expected["level_23_stars"] = 3;
    EXPECT_EQ(List(), expected);
}

} // namespace
