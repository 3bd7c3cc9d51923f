#include "engine/prefs/preference_store.hpp"

#include "engine/core/log.hpp"

#include <sqlite3.h>

namespace engine {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER "
    "NOT NULL) WITHOUT ROWID";

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message != nullptr ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return false;
    }
    return true;
}

} // namespace

PreferenceStore& PreferenceStore::Instance() {
    static PreferenceStore store;
    return store;
}

PreferenceStore::~PreferenceStore() {
    Close();
}

bool PreferenceStore::Open(const std::filesystem::path& file) {
    Close();
    values_.clear();
    pending_.clear();
    std::string error;
    if (OpenFile(file, error) && LoadAll(error)) {
        return true;
    }
    MoveAside(error);
    error.clear();
    if (OpenFile(file, error) && LoadAll(error)) {
        return true;
    }
    Log::Error("Preference store " + file.string() + " could not be created: " + error);
    Close();
    return false;
}

bool PreferenceStore::OpenFile(const std::filesystem::path& file, std::string& error) {
    path_ = file;
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error = db_ != nullptr ? sqlite3_errmsg(db_) : "cannot open";
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // The write-ahead log keeps every committed transaction safe when the process is killed.
    return Exec(db_, "PRAGMA journal_mode=WAL", error) && Exec(db_, "PRAGMA synchronous=NORMAL", error) &&
           Exec(db_, kSchema, error);
}

bool PreferenceStore::LoadAll(std::string& error) {
    if (!Exec(db_, "PRAGMA quick_check", error)) {
        return false;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &statement, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        values_[key != nullptr ? key : ""] = static_cast<std::int32_t>(sqlite3_column_int64(statement, 1));
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        values_.clear();
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

void PreferenceStore::MoveAside(const std::string& reason) {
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
    std::filesystem::rename(path_, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = path_;
        side += suffix;
        std::filesystem::path sideAside = aside;
        sideAside += suffix;
        if (std::filesystem::exists(side, ec)) {
            std::filesystem::rename(side, sideAside, ec);
        }
    }
    Log::Error("Preference store " + path_.string() + " could not be read (" + reason + "); moved it to " +
               aside.string() + " and started a fresh store");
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

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
    }
    pending_.push_back({Change::Kind::Delete, std::string(key), 0});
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
    if (!Exec(db_, "BEGIN IMMEDIATE", error)) {
        Log::Error("Preference store " + path_.string() + ": " + error);
        return; // kept pending; the next frame tries again
    }
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_prepare_v2(
        db_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2", -1,
        &set, nullptr);
    sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr);
    bool ok = set != nullptr && remove != nullptr;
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
        case Change::Kind::Delete:
            sqlite3_bind_text(remove, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
            ok = sqlite3_step(remove) == SQLITE_DONE;
            sqlite3_reset(remove);
            break;
        case Change::Kind::DeleteAll:
            ok = Exec(db_, "DELETE FROM prefs", error);
            break;
        }
    }
    if (!ok && error.empty()) {
        error = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(set);
    sqlite3_finalize(remove);
    if (ok && Exec(db_, "COMMIT", error)) {
        pending_.clear();
        return;
    }
    Log::Error("Preference store " + path_.string() + ": the frame's changes could not be saved: " + error);
    Exec(db_, "ROLLBACK", error);
}

} // namespace engine
