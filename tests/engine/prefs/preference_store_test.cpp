// The preference store: values in memory at once, committed once a frame, safe from a killed process,
// a damaged file moved aside, and a healthy file that another connection holds left where it is.

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/prefs/reader_process.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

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
            makeWritable();
            CommitFrames(store, engine::PreferenceStore::kReopenFrames);
            if (store.hasPendingChanges() || store.state() != engine::PreferenceStore::State::Writable) {
                return "not saved once writable";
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
            ASSERT_EQ(ErrorLines(), 1);
            const std::string line = engine::Log::Recent().back().text;
            if (std::string(c.what) == "a refused write") {
                EXPECT_NE(line.find("writes are refused for now"), std::string::npos) << line;
            }
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
            c.mend();
            store.Commit();
            EXPECT_FALSE(store.hasPendingChanges());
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
// damaged one is reported and left where it is, and one another process holds is read all the same.
TEST_F(PreferenceStoreTest, ReadingOnlyMakesNothingAndMovesNothing) {
    engine::PreferenceStore store;
    const fs::path absent = dir / "not-yet" / "prefs.db";
    EXPECT_TRUE(store.OpenForReading(absent));
    EXPECT_TRUE(store.All().empty());
    EXPECT_FALSE(fs::exists(dir / "not-yet"));

    { std::ofstream(file, std::ios::binary) << std::string(4096, 'x'); }
    engine::Log::ClearRecent();
    EXPECT_FALSE(store.OpenForReading(file));
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_EQ(Bytes(file), std::string(4096, 'x'));
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));

    fs::remove(file);
    Seed(file, {{"level_11_unlocked", 1}});
    OtherConnection other(file);
    ASSERT_TRUE(other.Exec("PRAGMA locking_mode=EXCLUSIVE"));
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(other.Exec("INSERT INTO prefs VALUES('sound', 0)")); // not committed: not read
    EXPECT_TRUE(store.OpenForReading(file));
    EXPECT_EQ(store.All(), (Pairs{{"level_11_unlocked", 1}}));
}
