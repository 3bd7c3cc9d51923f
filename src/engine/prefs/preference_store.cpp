#include "engine/prefs/preference_store.hpp"

#include "engine/core/log.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <optional>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER "
    "NOT NULL) WITHOUT ROWID";
// Between two tries of a step that answered busy without waiting.
constexpr std::chrono::milliseconds kRetryPause{2};

// Returns the primary result code, so that callers compare against SQLITE_BUSY, SQLITE_CORRUPT, ...
int Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        error = message != nullptr ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
    }
    return rc & 0xff;
}

// Damage is the one failure a fresh store mends; anything else (busy, locked, no folder, no permission)
// would lose a healthy store if it were moved aside.
bool IsDamaged(int rc) {
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

bool IsBusy(int rc) {
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

bool IsWrite(PreferenceStore::Change::Kind kind) {
    using Kind = PreferenceStore::Change::Kind;
    return kind == Kind::Set || kind == Kind::SetAtLeast || kind == Kind::SetIfAbsent;
}

// A write whose outcome depends on what the file holds: after it the run reads the file again.
bool MeetsTheFile(PreferenceStore::Change::Kind kind) {
    using Kind = PreferenceStore::Change::Kind;
    return kind != Kind::Set && kind != Kind::DeleteAll;
}

// A file of no bytes, or one whose making was cut short before its table: nothing saved yet.
bool HasNoTables(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema LIMIT 1", -1, &statement, nullptr) != SQLITE_OK) {
        return false;
    }
    const bool none = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return none;
}

// Every key and value of the prefs table.
int ReadValues(sqlite3* db, std::map<std::string, std::int32_t, std::less<>>& values, std::string& error) {
    values.clear();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_ERROR && HasNoTables(db)) {
            return SQLITE_OK;
        }
        error = sqlite3_errmsg(db);
        // A database with other tables, or whose prefs table has other columns, is no store of ours: the
        // same as damage.
        return (rc & 0xff) == SQLITE_ERROR ? SQLITE_NOTADB : rc & 0xff;
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const int length = sqlite3_column_bytes(statement, 0);
        values[key != nullptr ? std::string(key, static_cast<std::size_t>(length)) : std::string()] =
            static_cast<std::int32_t>(sqlite3_column_int64(statement, 1));
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        values.clear();
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc & 0xff;
}

// SQLite's messages (and a trigger's, and file names) may hold line breaks: a log line stays one line.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = ' ';
        }
    }
    return text;
}

void LogError(const std::string& line) {
    Log::Error(OneLine(line));
}

void LogInfo(const std::string& line) {
    Log::Info(OneLine(line));
}

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

} // namespace

PreferenceStore& PreferenceStore::Instance() {
    static PreferenceStore store;
    return store;
}

PreferenceStore::~PreferenceStore() {
    Close();
}

// ---------------------------------------------------------------- opening

bool PreferenceStore::Open(const fs::path& file, std::chrono::milliseconds busyWait) {
    Close();
    path_ = file;
    busyWait_ = busyWait;
    state_ = State::MemoryOnly;
    framesSinceReopen_ = 0;
    commitFailing_ = false;
    savingFails_ = false;
    reopen_ = true;
    damagedCopy_.clear();
    values_.clear();
    pending_.clear();

    std::string error;
    int rc = OpenWritable(values_, error);
    if (rc == SQLITE_OK) {
        state_ = State::Writable;
        return true;
    }
    if (IsDamaged(rc)) {
        if (!MoveAside(error, " and started a fresh store")) {
            return false;
        }
        error.clear();
        rc = OpenWritable(values_, error);
        if (rc == SQLITE_OK) {
            state_ = State::Writable;
            return true;
        }
        LogError("Preference store " + path_.string() + " could not be created: " + error);
        return false;
    }
    // Out of reach for writing only: what was saved is read, and this run's writes wait until it can be
    // written, so that a run never saves over progress it did not see.
    std::string readError;
    if (LoadReadOnly(values_, readError) == SQLITE_OK) {
        state_ = State::ReadOnly;
        LogError("Preference store " + path_.string() + " cannot be written (" + error +
                 "); its saved data is loaded read-only and this run's changes are kept in memory until it "
                 "can be written again");
        return false;
    }
    values_.clear();
    LogError("Preference store " + path_.string() + " could not be opened (" + error + "; " + readError +
             "); it is left as it is and this run's changes are kept in memory until it can be opened");
    return false;
}

bool PreferenceStore::OpenForReading(const fs::path& file) {
    Close();
    path_ = file;
    state_ = State::MemoryOnly;
    commitFailing_ = false;
    savingFails_ = false;
    damagedCopy_.clear();
    values_.clear();
    pending_.clear();
    std::string error;
    const int rc = LoadReadOnly(values_, error);
    if (rc == SQLITE_OK) {
        return true;
    }
    values_.clear();
    // Set aside as the game would, so that whoever looks first learns where the copy is.
    if (IsDamaged(rc)) {
        return MoveAside(error, "; it reads as empty until the game starts a fresh store");
    }
    LogError("Preference store " + path_.string() + " could not be read: " + error);
    return false;
}

int PreferenceStore::OpenWritable(Values& values, std::string& error) {
    if (path_.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(path_.parent_path(), ec);
        if (ec) {
            error = "its folder cannot be made: " + ec.message();
            return SQLITE_CANTOPEN;
        }
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = db_ != nullptr ? sqlite3_errmsg(db_) : "cannot open";
        CloseConnection();
        return rc & 0xff;
    }
    // SQLite opens a file it may not write read-only, without failing.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        error = "the file is read-only";
        CloseConnection();
        return SQLITE_READONLY;
    }
    sqlite3_busy_timeout(db_, static_cast<int>(busyWait_.count()));
    // The write-ahead log keeps every committed transaction safe when the process is killed. Setting it
    // up on a fresh file answers busy at once while another process does the same: each step is retried.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kSchema}) {
        rc = RetryWhileBusy([&] { return Exec(db_, sql, error); });
        if (rc != SQLITE_OK) {
            CloseConnection();
            return rc;
        }
    }
    rc = RetryWhileBusy([&] { return LoadAll(db_, values, error); });
    if (rc != SQLITE_OK) {
        CloseConnection();
        return rc;
    }
    // From here on a busy file makes a commit wait for the next frame, not for the other process.
    sqlite3_busy_timeout(db_, 0);
    return SQLITE_OK;
}

template <typename Attempt> int PreferenceStore::RetryWhileBusy(Attempt attempt) {
    const auto deadline = std::chrono::steady_clock::now() + busyWait_;
    for (;;) {
        const int rc = attempt();
        if (!IsBusy(rc) || std::chrono::steady_clock::now() >= deadline) {
            return rc;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

int PreferenceStore::LoadAll(sqlite3* db, Values& values, std::string& error) {
    values.clear();
    // The full check answers "ok" in one row, or lists the damage it found. The quick check would pass a
    // table whose rows are out of key order, where a key can be there twice: a write then lands on one
    // copy and the next run reads the other, and saved progress silently goes back.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
    }
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        const auto* answer =
            rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
        if (answer != nullptr && std::string_view(answer) == "ok") {
            rc = SQLITE_OK;
        } else {
            error = "damaged: " + std::string(answer != nullptr ? answer : "its check gave no answer");
            rc = SQLITE_CORRUPT;
        }
    } else {
        error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) {
        return rc & 0xff;
    }
    return ReadValues(db, values, error);
}

int PreferenceStore::LoadReadOnly(Values& values, std::string& error) {
    std::error_code ec;
    if (!fs::exists(path_, ec)) {
        if (ec) {
            error = ec.message();
            return SQLITE_CANTOPEN;
        }
        values.clear(); // nothing saved yet
        return SQLITE_OK;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        rc = LoadAll(db, values, error);
    } else {
        error = db != nullptr ? sqlite3_errmsg(db) : "cannot open";
    }
    sqlite3_close(db);
    if (rc == SQLITE_OK || IsDamaged(rc)) {
        return rc;
    }
    // SQLite cannot read it where it is (another process holds it exclusively, or its write-ahead log
    // needs side files that a read-only folder cannot take): read a copy.
    return LoadCopy(values, error) ? SQLITE_OK : SQLITE_CANTOPEN;
}

bool PreferenceStore::LoadCopy(Values& values, std::string& error) {
    static std::atomic<int> copies{0};
    std::error_code ec;
    const fs::path dir = fs::temp_directory_path(ec) /
                         ("seasons-run-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++copies));
    const fs::path copy = dir / "prefs.db";
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    if (!ec) {
        fs::copy_file(path_, copy, ec);
    }
    const fs::path wal = WithSuffix(path_, "-wal");
    if (!ec && fs::exists(wal, ec)) {
        fs::copy_file(wal, WithSuffix(copy, "-wal"), ec);
    }
    bool loaded = false;
    if (ec) {
        error += "; it could not be copied to read it: " + ec.message();
    } else {
        sqlite3* db = nullptr;
        std::string copyError;
        int rc = sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            rc = LoadAll(db, values, copyError);
        } else {
            copyError = db != nullptr ? sqlite3_errmsg(db) : "cannot open";
        }
        sqlite3_close(db);
        loaded = rc == SQLITE_OK;
        if (!loaded) {
            error += "; its copy could not be read either: " + copyError;
        }
    }
    fs::remove_all(dir, ec);
    return loaded;
}

bool PreferenceStore::Reopen() {
    Values onFile;
    std::string error;
    if (OpenWritable(onFile, error) != SQLITE_OK) {
        return false;
    }
    // What the file holds now (another process may have written since it was read), with this run's
    // writes over it, as it will read once they are committed.
    for (const Change& c : pending_) {
        Apply(onFile, c.kind, c.key, c.value);
    }
    values_ = std::move(onFile);
    state_ = State::Writable;
    LogInfo("Preference store " + path_.string() + " can be written again: this run's changes are saved");
    return true;
}

bool PreferenceStore::MoveAside(const std::string& reason, const char* afterwards) {
    CloseConnection();
    std::error_code ec;
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = WithSuffix(path_, (".corrupt-" + std::to_string(n)).c_str());
        if (!fs::exists(aside, ec)) {
            break;
        }
    }
    const std::string damaged = "Preference store " + path_.string() + " could not be read (" + reason + ")";
    fs::rename(path_, aside, ec);
    if (ec) {
        LogError(damaged + " and could not be moved to " + aside.string() + ": " + ec.message() +
                 "; this run's changes will not be saved");
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = WithSuffix(path_, suffix);
        if (fs::exists(side, ec)) {
            fs::rename(side, WithSuffix(aside, suffix), ec);
            if (ec) {
                // A fresh store beside the old write-ahead log could take in its pages.
                LogError(damaged + "; moved it to " + aside.string() + " but could not move " +
                         side.string() + ": " + ec.message() + "; this run's changes will not be saved");
                return false;
            }
        }
    }
    damagedCopy_ = aside;
    LogError(damaged + "; moved it to " + aside.string() + afterwards);
    return true;
}

void PreferenceStore::CloseConnection() {
    if (db_ != nullptr) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

void PreferenceStore::Close() {
    if (state_ == State::MemoryOnly && !reopen_) {
        pending_.clear();
        return;
    }
    CommitPending(true);
    if (!pending_.empty()) {
        LogError("Preference store " + path_.string() + ": " + std::to_string(pending_.size()) +
                 " changes of this run could not be saved");
    }
    CloseConnection();
    state_ = State::MemoryOnly;
    reopen_ = false;
}

// ---------------------------------------------------------------- values

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    AddChange(Change::Kind::Set, key, value);
}

void PreferenceStore::SetIntAtLeast(std::string_view key, std::int32_t value) {
    AddChange(Change::Kind::SetAtLeast, key, value);
}

void PreferenceStore::SetIntIfAbsent(std::string_view key, std::int32_t value) {
    AddChange(Change::Kind::SetIfAbsent, key, value);
}

void PreferenceStore::AddChange(Change::Kind kind, std::string_view key, std::int32_t value) {
    Apply(values_, kind, key, value);
    // A key written again the same way before it was saved is merged in place, so a store that stays busy
    // for a long run keeps one pending write per key instead of one per call. A write of another kind to
    // the same key keeps its own place after it: the order decides.
    for (auto c = pending_.rbegin(); c != pending_.rend() && IsWrite(c->kind); ++c) {
        if (c->key != key) {
            continue;
        }
        if (c->kind != kind) {
            break;
        }
        c->value = kind == Change::Kind::Set          ? value
                   : kind == Change::Kind::SetAtLeast ? std::max(c->value, value)
                                                      : c->value; // the first of two writes where absent
        return;
    }
    pending_.push_back({kind, std::string(key), value});
}

void PreferenceStore::Apply(Values& values, Change::Kind kind, std::string_view key, std::int32_t value) {
    using Kind = Change::Kind;
    auto it = values.find(key);
    switch (kind) {
    case Kind::Set:
        if (it != values.end()) {
            it->second = value;
        } else {
            values.emplace(std::string(key), value);
        }
        break;
    case Kind::SetAtLeast:
        if (it != values.end()) {
            it->second = std::max(it->second, value);
        } else {
            values.emplace(std::string(key), value);
        }
        break;
    case Kind::SetIfAbsent:
        if (it == values.end()) {
            values.emplace(std::string(key), value);
        }
        break;
    case Kind::DeleteAllUnless:
        if (it != values.end() && it->second == value) {
            break;
        }
        values.clear();
        break;
    case Kind::DeleteAll:
        values.clear();
        break;
    }
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    pending_.push_back({Change::Kind::DeleteAll, {}, 0});
}

void PreferenceStore::DeleteAllUnless(std::string_view key, std::int32_t value) {
    if (auto it = values_.find(key); it != values_.end() && it->second == value) {
        return;
    }
    AddChange(Change::Kind::DeleteAllUnless, key, value);
}

std::vector<std::pair<std::string, std::int32_t>> PreferenceStore::All() const {
    return {values_.begin(), values_.end()};
}

// ---------------------------------------------------------------- committing

void PreferenceStore::Commit() {
    CommitPending(false);
}

void PreferenceStore::CommitPending(bool wait) {
    if (pending_.empty()) {
        return;
    }
    if (state_ == State::MemoryOnly && !reopen_) {
        pending_.clear();
        return;
    }
    if (state_ != State::Writable) {
        savingFails_ = true;
        // Opening costs more than a frame should pay each time: it is tried once in a while.
        if (!wait && ++framesSinceReopen_ < kReopenFrames) {
            return;
        }
        framesSinceReopen_ = 0;
        if (!wait) {
            const auto busyWait = busyWait_;
            busyWait_ = std::chrono::milliseconds(0);
            const bool reopened = Reopen();
            busyWait_ = busyWait;
            if (!reopened) {
                return;
            }
        } else if (!Reopen()) {
            return;
        }
    }
    if (wait) {
        sqlite3_busy_timeout(db_, static_cast<int>(busyWait_.count()));
    }
    std::string error;
    std::optional<Values> reread;
    const int rc =
        wait ? RetryWhileBusy([&] { return WritePending(error, reread); }) : WritePending(error, reread);
    if (wait) {
        sqlite3_busy_timeout(db_, 0);
    }
    if (rc != SQLITE_OK) {
        // Kept pending: the next frame tries again. Another process writing at the same moment is no
        // failure to tell anyone about.
        savingFails_ = savingFails_ || !IsBusy(rc);
        LogCommitFailure(error);
        return;
    }
    pending_.clear();
    if (reread) {
        values_ = std::move(*reread);
    }
    savingFails_ = false;
    if (commitFailing_) {
        commitFailing_ = false;
        LogInfo("Preference store " + path_.string() + ": changes are saved again");
    }
}

int PreferenceStore::WritePending(std::string& error, std::optional<Values>& reread) {
    error.clear();
    reread.reset();
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) & 0xff;
    if (rc != SQLITE_OK) {
        // Another process writing fails every frame while it lasts: its message is taken only when it
        // is going to be logged.
        if (!commitFailing_) {
            error = sqlite3_errmsg(db_);
        }
        return rc;
    }
    // One statement for each kind of change, in the order of Change::Kind, made when first needed. The
    // condition of DeleteAllUnless holds for every row or for none, so deleting rows cannot change it.
    constexpr const char* kStatements[] = {
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2",
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = max(value, ?2)",
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO NOTHING",
        "DELETE FROM prefs",
        "DELETE FROM prefs WHERE NOT EXISTS (SELECT 1 FROM prefs WHERE key = ?1 AND value = ?2)",
    };
    sqlite3_stmt* statements[std::size(kStatements)] = {};
    bool meetsTheFile = false;
    for (auto c = pending_.begin(); rc == SQLITE_OK && c != pending_.end(); ++c) {
        const auto kind = static_cast<std::size_t>(c->kind);
        if (statements[kind] == nullptr) {
            rc = sqlite3_prepare_v2(db_, kStatements[kind], -1, &statements[kind], nullptr);
            if (rc != SQLITE_OK) {
                break;
            }
        }
        if (c->kind != Change::Kind::DeleteAll) {
            sqlite3_bind_text(statements[kind], 1, c->key.data(), static_cast<int>(c->key.size()),
                              SQLITE_STATIC);
            sqlite3_bind_int64(statements[kind], 2, c->value);
        }
        rc = sqlite3_step(statements[kind]);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        sqlite3_reset(statements[kind]);
        meetsTheFile = meetsTheFile || MeetsTheFile(c->kind);
    }
    if (rc != SQLITE_OK && error.empty()) {
        error = sqlite3_errmsg(db_);
    }
    for (sqlite3_stmt* statement : statements) {
        sqlite3_finalize(statement);
    }
    // The run goes on from what the file holds once these are in: the larger value another process
    // saved, the data it started afresh.
    if (rc == SQLITE_OK && meetsTheFile) {
        reread.emplace();
        rc = ReadValues(db_, *reread, error);
    }
    if (rc == SQLITE_OK) {
        rc = Exec(db_, "COMMIT", error);
    }
    if (rc != SQLITE_OK) {
        reread.reset();
        // Undo what was written (SQLite has already done so after some failures); the changes stay
        // pending for the next commit.
        if (sqlite3_get_autocommit(db_) == 0) {
            std::string rollbackError;
            Exec(db_, "ROLLBACK", rollbackError);
        }
    }
    return rc & 0xff;
}

void PreferenceStore::LogCommitFailure(const std::string& error) {
    if (commitFailing_) {
        return;
    }
    commitFailing_ = true;
    LogError("Preference store " + path_.string() + ": the frame's changes could not be saved (" + error +
             "); they are kept and saved when the store can be written");
}

} // namespace engine
