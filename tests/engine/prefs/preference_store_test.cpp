// The preference store: values in memory at once, committed once a frame, safe from a killed process,
// a damaged file moved aside, and a healthy file that another connection holds left where it is.

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Another connection to the store's file, holding it as another process can.
class OtherConnection {
public:
    explicit OtherConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~OtherConnection() { sqlite3_close(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;
    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};

// No waiting for the other connection: the answer comes at once.
constexpr std::chrono::milliseconds kNoWait{0};

int ErrorLines() {
    const auto lines = engine::Log::Recent();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const engine::Log::Line& l) {
        return l.level == engine::Log::Level::Error;
    }));
}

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

TEST_F(PreferenceStoreTest, FileHeldByAnotherConnectionIsLeftWithItsData) {
    {
        engine::PreferenceStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("level_11_unlocked", 1);
    }
    {
        OtherConnection other(file);
        ASSERT_TRUE(other.Exec("PRAGMA locking_mode=EXCLUSIVE"));
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        engine::Log::ClearRecent();
        engine::PreferenceStore store;
        EXPECT_FALSE(store.Open(file, kNoWait));
        EXPECT_TRUE(store.All().empty()); // this run keeps its values in memory
        store.SetInt("level_12_unlocked", 1);
        store.Commit();
        const auto lines = engine::Log::Recent();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines.back().level, engine::Log::Level::Error);
        EXPECT_NE(lines.back().text.find(file.string()), std::string::npos);
        EXPECT_NE(lines.back().text.find("locked"), std::string::npos) << lines.back().text;
        EXPECT_EQ(lines.back().text.find("moved"), std::string::npos) << lines.back().text;
    }
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
    engine::PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.All(), (std::vector<std::pair<std::string, std::int32_t>>{{"level_11_unlocked", 1}}));
}

TEST_F(PreferenceStoreTest, FolderThatCannotBeMadeMovesNothing) {
    { std::ofstream(dir / "blocker") << "a file where the folder should be"; }
    const fs::path inside = dir / "blocker" / "prefs.db";
    engine::Log::ClearRecent();
    engine::PreferenceStore store;
    EXPECT_FALSE(store.Open(inside));
    EXPECT_TRUE(fs::is_regular_file(dir / "blocker"));
    EXPECT_FALSE(fs::exists(dir / "blocker.corrupt-1"));
    const auto lines = engine::Log::Recent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.back().text.find(inside.string()), std::string::npos);
    EXPECT_EQ(lines.back().text.find("moved"), std::string::npos) << lines.back().text;
}

TEST_F(PreferenceStoreTest, CommitsThatKeepFailingKeepTheChangesAndLogOnce) {
    engine::PreferenceStore store;
    ASSERT_TRUE(store.Open(file, kNoWait));
    engine::Log::ClearRecent();
    {
        OtherConnection other(file);
        ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE")); // another writer
        store.SetInt("level_11_unlocked", 1);
        for (int frame = 0; frame < 3; ++frame) {
            store.Commit();
            EXPECT_TRUE(store.hasPendingChanges());
        }
        EXPECT_EQ(ErrorLines(), 1);
    }
    store.Commit();
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_EQ(engine::Log::Recent().back().level, engine::Log::Level::Info); // saved again
    store.Close();

    engine::PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    EXPECT_EQ(reopened.GetInt("level_11_unlocked"), 1);
}

} // namespace
