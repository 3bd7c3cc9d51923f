#include "engine/prefs/preference_store.hpp"

#include "engine/core/log.hpp"

#include <sqlite3.h>

namespace engine {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER "
    "NOT NULL) WITHOUT ROWID";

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

} // namespace

PreferenceStore& PreferenceStore::Instance() {
    static PreferenceStore store;
    return store;
}

PreferenceStore::~PreferenceStore() {
    Close();
}

bool PreferenceStore::Open(const std::filesystem::path& file, std::chrono::milliseconds busyWait) {
    Close();
    values_.clear();
    pending_.clear();
    busyWait_ = busyWait;
    commitFailing_ = false;
    std::string error;
    int rc = OpenFile(file, error);
    if (rc == SQLITE_OK) {
        rc = LoadAll(error);
    }
    if (rc == SQLITE_OK) {
        return true;
    }
    if (!IsDamaged(rc)) {
        Log::Error("Preference store " + file.string() + " could not be opened (" + error +
                   "); it is left as it is and this run's changes will not be saved");
        Close();
        return false;
    }
    if (!MoveAside(error)) {
        return false;
    }
    error.clear();
    rc = OpenFile(file, error);
    if (rc == SQLITE_OK) {
        rc = LoadAll(error);
    }
    if (rc == SQLITE_OK) {
        return true;
    }
    Log::Error("Preference store " + file.string() + " could not be created: " + error);
    Close();
    return false;
}

int PreferenceStore::OpenFile(const std::filesystem::path& file, std::string& error) {
    path_ = file;
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            error = "its folder cannot be made: " + ec.message();
            return SQLITE_CANTOPEN;
        }
    }
    const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = db_ != nullptr ? sqlite3_errmsg(db_) : "cannot open";
        sqlite3_close(db_);
        db_ = nullptr;
        return rc & 0xff;
    }
    sqlite3_busy_timeout(db_, static_cast<int>(busyWait_.count()));
    // The write-ahead log keeps every committed transaction safe when the process is killed.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kSchema}) {
        if (const int failed = Exec(db_, sql, error); failed != SQLITE_OK) {
            return failed;
        }
    }
    return SQLITE_OK;
}

int PreferenceStore::LoadAll(std::string& error) {
    // The quick check answers "ok" in one row, or lists the damage it found.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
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
        error = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) {
        return rc & 0xff;
    }

    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        // A database whose prefs table has other columns is no store of ours: the same as damage.
        return (rc & 0xff) == SQLITE_ERROR ? SQLITE_NOTADB : rc & 0xff;
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        values_[key != nullptr ? key : ""] = static_cast<std::int32_t>(sqlite3_column_int64(statement, 1));
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        values_.clear();
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc & 0xff;
}

bool PreferenceStore::MoveAside(const std::string& reason) {
    if (db_ != nullptr) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    std::error_code ec;
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = path_;
        aside += ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(aside, ec)) {
            break;
        }
    }
    const std::string damaged = "Preference store " + path_.string() + " could not be read (" + reason + ")";
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        Log::Error(damaged + " and could not be moved to " + aside.string() + ": " + ec.message() +
                   "; this run's changes will not be saved");
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = path_;
        side += suffix;
        std::filesystem::path sideAside = aside;
        sideAside += suffix;
        if (std::filesystem::exists(side, ec)) {
            std::filesystem::rename(side, sideAside, ec);
            if (ec) {
                // A fresh store beside the old write-ahead log could take in its pages.
                Log::Error(damaged + "; moved it to " + aside.string() + " but could not move " +
                           side.string() + ": " + ec.message() + "; this run's changes will not be saved");
                return false;
            }
        }
    }
    Log::Error(damaged + "; moved it to " + aside.string() + " and started a fresh store");
    return true;
}

void PreferenceStore::Close() {
    if (db_ == nullptr) {
        return;
    }
    Commit();
    sqlite3_close(db_);
    db_ = nullptr;
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    values_.insert_or_assign(std::string(key), value);
    pending_.push_back({Change::Kind::Set, std::string(key), value});
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    pending_.push_back({Change::Kind::DeleteAll, {}, 0});
}

std::vector<std::pair<std::string, std::int32_t>> PreferenceStore::All() const {
    return {values_.begin(), values_.end()};
}

void PreferenceStore::Commit() {
    if (pending_.empty()) {
        return;
    }
    if (db_ == nullptr) {
        pending_.clear();
        return;
    }
    std::string error;
    if (Exec(db_, "BEGIN IMMEDIATE", error) != SQLITE_OK) {
        LogCommitFailure(error);
        return; // kept pending; the next frame tries again
    }
    sqlite3_stmt* set = nullptr;
    sqlite3_prepare_v2(
        db_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2", -1,
        &set, nullptr);
    bool ok = set != nullptr;
    for (const Change& c : pending_) {
        if (!ok) {
            break;
        }
        switch (c.kind) {
        case Change::Kind::Set:
            sqlite3_bind_text(set, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
            sqlite3_bind_int64(set, 2, c.value);
            ok = sqlite3_step(set) == SQLITE_DONE;
            sqlite3_reset(set);
            break;
        case Change::Kind::DeleteAll:
            ok = Exec(db_, "DELETE FROM prefs", error) == SQLITE_OK;
            break;
        }
    }
    if (!ok && error.empty()) {
        error = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(set);
    if (ok && Exec(db_, "COMMIT", error) == SQLITE_OK) {
        pending_.clear();
        if (commitFailing_) {
            commitFailing_ = false;
            Log::Info("Preference store " + path_.string() + ": changes are saved again");
        }
        return;
    }
    LogCommitFailure(error);
    std::string rollbackError;
    Exec(db_, "ROLLBACK", rollbackError);
}

void PreferenceStore::LogCommitFailure(const std::string& error) {
    if (commitFailing_) {
        return;
    }
    commitFailing_ = true;
    Log::Error("Preference store " + path_.string() + ": the frame's changes could not be saved: " + error);
}

} // namespace engine
