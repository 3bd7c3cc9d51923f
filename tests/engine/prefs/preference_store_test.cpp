// The preference store: values in memory at once, committed once a frame, safe from a killed process,
// a damaged file moved aside, and a healthy file that another connection holds left where it is.

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/full_disk.hpp"
#include "engine/prefs/other_connection.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/prefs/reader_process.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "pending_writes.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using test::OtherConnection;

// No waiting for the other connection: the answer comes at once.
constexpr std::chrono::milliseconds kNoWait{0};

int ErrorLines() {
    const auto lines = engine::Log::Recent();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const engine::Log::Line& l) {
        return l.level == engine::Log::Level::Error;
    }));
}

using Pairs = std::vector<std::pair<std::string, std::int32_t>>;

// A store as an earlier run left it.
void Seed(const fs::path& file, const Pairs& values) {
    engine::PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    for (const auto& [key, value] : values) {
        store.SetInt(key, value);
    }
    store.Close();
    ASSERT_FALSE(store.hasPendingChanges());
}

// What a later run finds in the file.
Pairs Stored(const fs::path& file) {
    engine::PreferenceStore store;
    EXPECT_TRUE(store.OpenForReading(file));
    return store.All();
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The end of `frames` frames.
void CommitFrames(engine::PreferenceStore& store, int frames) {
    for (int i = 0; i < frames; ++i) {
        store.Commit();
    }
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
    EXPECT_EQ(store.damagedCopy(), aside);
    const auto lines = engine::Log::Recent();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().level, engine::Log::Level::Error);
    EXPECT_NE(lines.back().text.find(file.string()), std::string::npos);
    EXPECT_NE(lines.back().text.find(aside.string()), std::string::npos);
}

// Another process holds the file for itself (no one else may even read it through SQLite): what it
// holds is loaded from a copy, the run's writes wait in memory, and once the file is free again they are
// saved over what was there, which is kept.
TEST_F(PreferenceStoreTest, FileHeldByAnotherProcessIsLoadedReadOnlyAndSavedToOnceFree) {
    Seed(file, {{"sound", 0}, {"level_11_unlocked", 1}});
    engine::Log::ClearRecent();
    engine::PreferenceStore store;
    {
        OtherConnection other(file);
        ASSERT_TRUE(other.Exec("PRAGMA locking_mode=EXCLUSIVE"));
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        EXPECT_FALSE(store.Open(file, kNoWait));
        EXPECT_EQ(store.state(), engine::PreferenceStore::State::ReadOnly);
        EXPECT_EQ(store.All(), (Pairs{{"level_11_unlocked", 1}, {"sound", 0}}));
        store.SetInt("level_12_unlocked", 1);
        CommitFrames(store, 3 * engine::PreferenceStore::kReopenFrames);
        EXPECT_TRUE(store.hasPendingChanges());
        EXPECT_EQ(store.GetInt("level_12_unlocked"), 1);
        const auto lines = engine::Log::Recent();
        ASSERT_EQ(lines.size(), 1u) << "said once";
        EXPECT_EQ(lines.back().level, engine::Log::Level::Error);
        EXPECT_NE(lines.back().text.find(file.string()), std::string::npos);
        EXPECT_NE(lines.back().text.find("locked"), std::string::npos) << lines.back().text;
        EXPECT_NE(lines.back().text.find("read-only"), std::string::npos) << lines.back().text;
        EXPECT_EQ(lines.back().text.find("moved"), std::string::npos) << lines.back().text;
    }
    CommitFrames(store, engine::PreferenceStore::kReopenFrames);
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_EQ(store.state(), engine::PreferenceStore::State::Writable);
    EXPECT_EQ(Stored(file), (Pairs{{"level_11_unlocked", 1}, {"level_12_unlocked", 1}, {"sound", 0}}));
    EXPECT_EQ(store.All(), Stored(file));
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
}

// A folder (and file) this process may read but not write: loaded read-only, nothing written, the writes
// kept; once the folder is made writable the next tries save them, over what was there.
TEST_F(PreferenceStoreTest, ReadOnlyFolderIsLoadedAndItsWritesSavedOnceItCanBeWritten) {
    Seed(file, {{"version", 2}, {"sound", 0}, {"level_11_unlocked", 1}});
    const std::string before = Bytes(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string failed = test::RunAsReader(
        [&](const std::function<void()>& makeWritable) -> std::string {
            engine::PreferenceStore store;
            engine::Log::ClearRecent();
            if (store.Open(file, kNoWait) || store.state() != engine::PreferenceStore::State::ReadOnly) {
                return "not opened read-only";
            }
            if (store.All() != Pairs{{"level_11_unlocked", 1}, {"sound", 0}, {"version", 2}}) {
                return "not loaded";
            }
            store.SetInt("level_11_stars", 3);
            CommitFrames(store, 2 * engine::PreferenceStore::kReopenFrames);
            if (!store.hasPendingChanges() || ErrorLines() != 1) {
                return "writes not kept, or not said once";
            }
            if (!store.savingFails()) {
                return "saving is not said to fail";
            }
            makeWritable();
            CommitFrames(store, engine::PreferenceStore::kReopenFrames);
            if (store.hasPendingChanges() || store.state() != engine::PreferenceStore::State::Writable) {
                return "not saved once writable";
            }
            if (store.savingFails()) {
                return "saving is still said to fail";
            }
            return "";
        },
        [&] {
            EXPECT_EQ(Bytes(file), before) << "nothing was written";
            EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
            fs::permissions(dir, fs::perms::all);
            fs::permissions(file, fs::perms::all);
        });
    EXPECT_EQ(failed, "");
    EXPECT_EQ(Stored(file),
              (Pairs{{"level_11_stars", 3}, {"level_11_unlocked", 1}, {"sound", 0}, {"version", 2}}));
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
            store.SetInt("sound", frame); // a key the run keeps writing while the file is held
            store.Commit();
            EXPECT_TRUE(store.hasPendingChanges());
        }
        EXPECT_EQ(ErrorLines(), 1);
        // Another writer holding the file for a moment is no failure to tell the player about.
        EXPECT_FALSE(store.savingFails());
        // One pending write a key, whatever the number of frames the file stays held.
        EXPECT_EQ(store.pendingChanges().size(), 2u);
    }
    store.Commit();
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_EQ(engine::Log::Recent().back().level, engine::Log::Level::Info); // saved again
    store.Close();

    engine::PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    EXPECT_EQ(reopened.GetInt("level_11_unlocked"), 1);
    EXPECT_EQ(reopened.GetInt("sound"), 2); // the last value written wins
}

} // namespace

// An SQLite file layer over the system's that fails every write to a write-ahead log while `failWal` is
// set, as a full or failing disk does: the store's transaction begins, and its COMMIT fails.
class FailingWalWrites {
public:
    FailingWalWrites() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "failing-wal-writes";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FailingWalWrites::Open;
        methods_ = {};
        methods_.iVersion = 3;
        methods_.xClose = [](sqlite3_file* f) {
            const int rc = Real(f)->pMethods->xClose(Real(f));
            return rc;
        };
        methods_.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
            return Real(f)->pMethods->xRead(Real(f), p, n, at);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
            File* file = reinterpret_cast<File*>(f);
            if (file->wal && file->owner->failWal) {
                return SQLITE_IOERR_WRITE;
            }
            return Real(f)->pMethods->xWrite(Real(f), p, n, at);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return Real(f)->pMethods->xTruncate(Real(f), size);
        };
        methods_.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Real(f)->pMethods->xFileSize(Real(f), size);
        };
        methods_.xLock = [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); };
        methods_.xUnlock = [](sqlite3_file* f, int lock) {
            return Real(f)->pMethods->xUnlock(Real(f), lock);
        };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
        };
        methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
        };
        methods_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
        };
        methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return Real(f)->pMethods->xFetch(Real(f), at, n, out);
        };
        methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return Real(f)->pMethods->xUnfetch(Real(f), at, p);
        };
        sqlite3_vfs_register(&vfs_, 1); // the default for every connection opened from now on
    }
    ~FailingWalWrites() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FailingWalWrites(const FailingWalWrites&) = delete;
    FailingWalWrites& operator=(const FailingWalWrites&) = delete;

    bool failWal = false;

private:
    struct File {
        sqlite3_file base;
        FailingWalWrites* owner;
        bool wal;
    };
    static sqlite3_file* Real(sqlite3_file* f) {
        return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1);
    }
    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        auto* self = static_cast<FailingWalWrites*>(vfs->pAppData);
        File* file = reinterpret_cast<File*>(f);
        file->base.pMethods = nullptr;
        file->owner = self;
        file->wal = (flags & SQLITE_OPEN_WAL) != 0;
        const int rc = self->real_->xOpen(self->real_, name, Real(f), flags, outFlags);
        if (rc == SQLITE_OK) {
            file->base.pMethods = &self->methods_;
        }
        return rc;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
};

// Both ways a commit can fail once its transaction has begun: a write refused (here by a trigger another
// program put on the table, whose message has a line break), and a COMMIT the disk fails. The changes stay
// pending, in order, and the next commit saves them; the error is one log line, said once.
TEST_F(PreferenceStoreTest, ACommitThatFailsAfterItBeganKeepsItsChangesForTheNextOne) {
    using Kind = engine::PreferenceStore::Change::Kind;
    const auto pendingKeys = [](const engine::PreferenceStore& store) {
        std::vector<std::string> keys;
        for (const engine::PreferenceStore::Change& c : store.pendingChanges()) {
            keys.push_back(c.kind == Kind::Set ? c.key + "=" + std::to_string(c.value) : "delete all");
        }
        return keys;
    };
    const std::vector<std::string> written{"level_11_unlocked=1", "level_11_stars=3"};
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::function<void()> mend;
    };
    std::unique_ptr<OtherConnection> other;
    std::unique_ptr<FailingWalWrites> disk;
    const Case cases[] = {
        {"a refused write",
         [&] {
             other = std::make_unique<OtherConnection>(file);
             ASSERT_TRUE(other->Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN "
                                     "SELECT RAISE(ABORT, 'writes are refused\nfor now'); END"));
         },
         [&] { ASSERT_TRUE(other->Exec("DROP TRIGGER refuse")); }},
        {"a failed COMMIT", [&] { disk->failWal = true; }, [&] { disk->failWal = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        disk = std::make_unique<FailingWalWrites>();
        {
            engine::PreferenceStore store;
            ASSERT_TRUE(store.Open(file, kNoWait));
            store.SetInt("sound", 0);
            store.Commit();
            c.fail();
            engine::Log::ClearRecent();
            store.SetInt("level_11_unlocked", 1);
            store.SetInt("level_11_stars", 3);
            CommitFrames(store, 3);
            EXPECT_EQ(pendingKeys(store), written);
            EXPECT_TRUE(store.savingFails());
            ASSERT_EQ(ErrorLines(), 1);
            const std::string line = engine::Log::Recent().back().text;
            if (std::string(c.what) == "a refused write") {
                EXPECT_NE(line.find("writes are refused for now"), std::string::npos) << line;
            }
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
            c.mend();
            store.Commit();
            EXPECT_FALSE(store.hasPendingChanges());
            EXPECT_FALSE(store.savingFails());
        }
        other.reset();
        disk.reset();
        EXPECT_EQ(Stored(file), (Pairs{{"level_11_stars", 3}, {"level_11_unlocked", 1}, {"sound", 0}}));
    }
}

// First runs started together in fresh folders, each process setting its own key: every one opens the new
// store for writing (setting up its write-ahead log answers busy while another does the same, and is
// retried) and every key is saved.
TEST_F(PreferenceStoreTest, ProcessesCreatingANewStoreAtOnceAllKeepTheirWrites) {
    constexpr int kRounds = 20;
    constexpr int kProcesses = 4;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const fs::path fresh = dir / ("round-" + std::to_string(round)) / "data" / "prefs.db";
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kProcesses; ++i) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(start[1]);
                char c;
                (void)::read(start[0], &c, 1); // all go when the test closes the pipe
                engine::PreferenceStore store;
                const bool opened = store.Open(fresh);
                store.SetInt("writer_" + std::to_string(i), i + 1);
                store.Close();
                ::_exit(!opened ? 1 : store.hasPendingChanges() ? 2 : 0);
            }
            children.push_back(child);
        }
        ::close(start[0]);
        ::close(start[1]);
        Pairs expected;
        for (int i = 0; i < kProcesses; ++i) {
            int status = 0;
            ASSERT_EQ(::waitpid(children[static_cast<std::size_t>(i)], &status, 0),
                      children[static_cast<std::size_t>(i)]);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer " << i << ": " << status;
            expected.emplace_back("writer_" + std::to_string(i), i + 1);
        }
        EXPECT_EQ(Stored(fresh), expected);
    }
}

// Reading only (the prefs get and list commands): no folder or file is made for an absent store, a
// damaged one is set aside as the game would (reading as empty, saying where the copy is, making no fresh
// store), and one another process holds is read all the same.
TEST_F(PreferenceStoreTest, ReadingOnlyMakesNothingAndSetsADamagedFileAside) {
    engine::PreferenceStore store;
    const fs::path absent = dir / "not-yet" / "prefs.db";
    EXPECT_TRUE(store.OpenForReading(absent));
    EXPECT_TRUE(store.All().empty());
    EXPECT_FALSE(fs::exists(dir / "not-yet"));

    { std::ofstream(file, std::ios::binary) << std::string(4096, 'x'); }
    engine::Log::ClearRecent();
    EXPECT_TRUE(store.OpenForReading(file));
    EXPECT_TRUE(store.All().empty());
    const fs::path aside = file.string() + ".corrupt-1";
    EXPECT_EQ(store.damagedCopy(), aside);
    EXPECT_EQ(Bytes(aside), std::string(4096, 'x'));
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(ErrorLines(), 1);
    EXPECT_NE(engine::Log::Recent().back().text.find(aside.string()), std::string::npos);

    Seed(file, {{"level_11_unlocked", 1}});
    OtherConnection other(file);
    ASSERT_TRUE(other.Exec("PRAGMA locking_mode=EXCLUSIVE"));
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(other.Exec("INSERT INTO prefs VALUES('sound', 0)")); // not committed: not read
    EXPECT_TRUE(store.OpenForReading(file));
    EXPECT_EQ(store.All(), (Pairs{{"level_11_unlocked", 1}}));
}

// Another process commits after this run read the store and before its writes are committed: each kind
// of write meets what that process saved as it says, and the run goes on from what the file then holds.
TEST_F(PreferenceStoreTest, WritesMeetWhatAnotherProcessSavedSinceTheyWereRead) {
    // What a first run writes: the data start afresh unless another run has already done it.
    const auto freshStart = [](engine::PreferenceStore& store) {
        store.DeleteAllUnless("version", 2);
        store.SetIntIfAbsent("level_11_stars", 0);
        store.SetIntIfAbsent("level_12_unlocked", 0);
        store.SetIntIfAbsent("sound", 1);
        store.SetIntIfAbsent("version", 2);
    };
    struct Case {
        const char* what;
        Pairs before;      // what this run reads
        std::string other; // what another process commits after that
        std::function<void(engine::PreferenceStore&)> write;
        Pairs after; // in the file and in the run, once committed
    };
    const Case cases[] = {
        {"fewer stars than another run saved",
         {{"level_11_stars", 0}},
         "UPDATE prefs SET value = 3 WHERE key = 'level_11_stars'",
         [](engine::PreferenceStore& store) { store.SetIntAtLeast("level_11_stars", 2); },
         {{"level_11_stars", 3}}},
        {"more stars than another run saved",
         {{"level_11_stars", 0}},
         "UPDATE prefs SET value = 2 WHERE key = 'level_11_stars'",
         [](engine::PreferenceStore& store) { store.SetIntAtLeast("level_11_stars", 3); },
         {{"level_11_stars", 3}}},
        {"an unlock and a milestone another run has not written",
         {{"sound", 1}},
         "UPDATE prefs SET value = 0 WHERE key = 'sound'",
         [](engine::PreferenceStore& store) {
             store.SetIntAtLeast("level_12_unlocked", 1);
             store.SetIntAtLeast("LevelOneFinished", 1);
         },
         {{"LevelOneFinished", 1}, {"level_12_unlocked", 1}, {"sound", 0}}},
        {"a setting: the last writer wins",
         {{"sound", 1}},
         "UPDATE prefs SET value = 0 WHERE key = 'sound'",
         [](engine::PreferenceStore& store) { store.SetInt("sound", 1); },
         {{"sound", 1}}},
        {"a fresh start after another run's fresh start and finish",
         {},
         "INSERT INTO prefs VALUES ('version', 2), ('sound', 0), ('level_11_stars', 3), "
         "('level_12_unlocked', 1), ('LevelOneFinished', 1)",
         freshStart,
         {{"LevelOneFinished", 1},
          {"level_11_stars", 3},
          {"level_12_unlocked", 1},
          {"sound", 0},
          {"version", 2}}},
        {"a fresh start over data of another version",
         {{"version", 1}, {"level_11_stars", 3}},
         "INSERT INTO prefs VALUES ('LevelOneFinished', 1)",
         freshStart,
         {{"level_11_stars", 0}, {"level_12_unlocked", 0}, {"sound", 1}, {"version", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Seed(file, c.before);
        engine::PreferenceStore store;
        ASSERT_TRUE(store.Open(file, kNoWait));
        OtherConnection other(file);
        ASSERT_TRUE(other.Exec(c.other));
        c.write(store);
        store.Commit();
        EXPECT_FALSE(store.hasPendingChanges());
        EXPECT_EQ(Stored(file), c.after);
        EXPECT_EQ(store.All(), c.after);
    }
}

// Writes of one key waiting for the same commit are merged as the file would apply them; a write of
// another kind keeps its place after them.
TEST_F(PreferenceStoreTest, WaitingWritesOfOneKeyMergeAsTheFileWouldApplyThem) {
    engine::PreferenceStore store;
    store.SetIntAtLeast("level_11_stars", 3);
    store.SetIntAtLeast("level_11_stars", 2);
    EXPECT_EQ(store.GetInt("level_11_stars"), 3);
    store.SetIntIfAbsent("ads", 1);
    store.SetIntIfAbsent("ads", 5);
    EXPECT_EQ(store.GetInt("ads"), 1);
    store.SetInt("level_11_stars", 1);
    EXPECT_EQ(store.GetInt("level_11_stars"), 1);
    store.DeleteAllUnless("version", 2);
    EXPECT_TRUE(store.All().empty());
    store.SetIntIfAbsent("version", 2);
    store.DeleteAllUnless("version", 2); // the version is there now: nothing to do
    EXPECT_EQ(test::PendingWrites(store),
              (std::vector<std::string>{"level_11_stars>=3", "ads=1 if absent", "level_11_stars=1",
                                        "delete all unless version=2", "version=2 if absent"}));
}

// A store file of no bytes (what a first run on a full disk leaves) or a database without a table is an
// empty store, to read and to write, and nothing is set aside.
TEST_F(PreferenceStoreTest, AFileOfNoBytesOrWithoutATableIsAnEmptyStore) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"no bytes", [&] { std::ofstream(file, std::ios::binary).flush(); }},
        {"a database without a table",
         [&] { ASSERT_TRUE(OtherConnection(file).Exec("PRAGMA journal_mode=WAL")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool reading : {true, false}) {
            fs::remove_all(dir);
            fs::create_directories(dir);
            c.make();
            engine::Log::ClearRecent();
            engine::PreferenceStore store;
            EXPECT_TRUE(reading ? store.OpenForReading(file) : store.Open(file));
            EXPECT_TRUE(store.All().empty());
            EXPECT_TRUE(store.damagedCopy().empty());
            EXPECT_EQ(ErrorLines(), 0);
            if (!reading) {
                store.SetInt("sound", 0);
                store.Close();
                EXPECT_FALSE(store.hasPendingChanges());
                EXPECT_EQ(Stored(file), (Pairs{{"sound", 0}}));
            }
        }
    }
}

// A real full disk (a small file system of the test's own): a first run on it, and a run whose disk
// fills up after it has saved. Either keeps its changes, says once that saving fails, goes on trying, and
// saves them once there is room; what was saved before stays.
TEST_F(PreferenceStoreTest, AFullDiskKeepsTheChangesAndSavesThemOnceThereIsRoom) {
    const fs::path disk = dir / "disk";
    fs::create_directories(disk);
    const std::string failed =
        test::OnASmallDisk(disk, 256 * 1024, [&](const test::SmallDisk& small) -> std::string {
            const fs::path fresh = disk / "fresh" / "prefs.db";
            const fs::path used = disk / "used" / "prefs.db";
            engine::PreferenceStore before;
            before.Open(used, kNoWait);
            before.SetInt("level_11_stars", 2);
            before.Commit();
            small.fill();

            engine::PreferenceStore first;
            engine::Log::ClearRecent();
            first.Open(fresh, kNoWait);
            first.SetInt("level_11_stars", 3);
            before.SetInt("level_12_stars", 3);
            for (int frame = 0; frame < 3 * engine::PreferenceStore::kReopenFrames; ++frame) {
                first.Commit();
                before.Commit();
            }
            for (engine::PreferenceStore* store : {&first, &before}) {
                if (!store->hasPendingChanges() || !store->savingFails()) {
                    return store->path().string() +
                           ": the changes are not kept, or saving is not said to fail";
                }
            }
            if (ErrorLines() != 2) {
                return "not said once a store: " + std::to_string(ErrorLines()) + " error lines";
            }
            small.makeRoom();
            for (int frame = 0; frame < engine::PreferenceStore::kReopenFrames; ++frame) {
                first.Commit();
                before.Commit();
            }
            for (engine::PreferenceStore* store : {&first, &before}) {
                if (store->hasPendingChanges() || store->savingFails()) {
                    return store->path().string() + ": not saved once there is room";
                }
            }
            first.Close();
            before.Close();
            if (Stored(fresh) != Pairs{{"level_11_stars", 3}}) {
                return "the first run's store does not hold its change";
            }
            if (Stored(used) != Pairs{{"level_11_stars", 2}, {"level_12_stars", 3}}) {
                return "the used store does not hold what was saved and the change";
            }
            return "";
        });
    if (failed.rfind(test::kNoSmallDisk, 0) == 0) {
        GTEST_SKIP() << failed;
    }
    EXPECT_EQ(failed, "");
}

// A store file that cannot even be read (here a folder stands in its place): nothing is loaded, the
// run's changes are kept and saving is said to fail; once the file can be made they are saved.
TEST_F(PreferenceStoreTest, AStoreThatCannotBeOpenedKeepsItsChangesUntilItCanBe) {
    fs::create_directories(file);
    engine::Log::ClearRecent();
    engine::PreferenceStore store;
    EXPECT_FALSE(store.Open(file, kNoWait));
    EXPECT_EQ(store.state(), engine::PreferenceStore::State::MemoryOnly);
    store.SetIntAtLeast("level_11_stars", 3);
    CommitFrames(store, 2 * engine::PreferenceStore::kReopenFrames);
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_TRUE(store.savingFails());
    EXPECT_EQ(ErrorLines(), 1);

    fs::remove(file);
    CommitFrames(store, engine::PreferenceStore::kReopenFrames);
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_FALSE(store.savingFails());
    EXPECT_EQ(Stored(file), (Pairs{{"level_11_stars", 3}}));
}
