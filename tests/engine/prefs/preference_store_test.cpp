// The preference store: values in memory at once, committed once a frame, safe from a killed process,
// and a damaged file moved aside.

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("prefs-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.db";
        engine::Log::SetEcho(false);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    fs::path file;
};

TEST_F(PreferenceStoreTest, AbsentKeysReadZeroAndWritesApplyAtOnce) {
    engine::PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("level_11_unlocked"), 0);
    store.SetInt("level_11_unlocked", 1);
    EXPECT_EQ(store.GetInt("level_11_unlocked"), 1);
    EXPECT_TRUE(store.hasPendingChanges());
    store.Commit();
    EXPECT_FALSE(store.hasPendingChanges());
    store.SetInt("sound", 0);
    store.DeleteAll();
    store.SetInt("version", 2);
    store.Close();

    engine::PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    EXPECT_EQ(reopened.All(), (std::vector<std::pair<std::string, std::int32_t>>{{"version", 2}}));
}

TEST_F(PreferenceStoreTest, KilledProcessKeepsEveryCommittedFrame) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::PreferenceStore& store = engine::PreferenceStore::Instance();
        store.Open(file);
        engine::World world;
        store.SetInt("level_11_unlocked", 1);
        world.Step(1.0f / 60.0f);             // the frame ends: committed
        store.SetInt("level_12_unlocked", 1); // this frame never ends
        ::kill(::getpid(), SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    engine::PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("level_11_unlocked"), 1);
    EXPECT_FALSE(store.HasKey("level_12_unlocked"));
}

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    {
        std::ofstream junk(file, std::ios::binary);
        junk << "this is not a database, only some words that fill the header and more";
        for (int i = 0; i < 200; ++i) {
            junk << "garbage";
        }
    }
    engine::Log::ClearRecent();
    engine::PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(store.All().empty());
    store.SetInt("version", 2);
    store.Commit();

    const fs::path aside = fs::path(file.string() + ".corrupt-1");
    EXPECT_TRUE(fs::exists(aside));
    const auto lines = engine::Log::Recent();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().level, engine::Log::Level::Error);
    EXPECT_NE(lines.back().text.find(file.string()), std::string::npos);
    EXPECT_NE(lines.back().text.find(aside.string()), std::string::npos);
}

} // namespace
