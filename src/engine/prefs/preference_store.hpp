#pragma once
// The preference store: 32-bit integers under string keys, kept across runs in an SQLite database. An
// absent key reads as 0. Writes apply in memory at once and are committed at the end of the frame in one
// transaction, so a crash loses at most that frame's writes and never damages what was committed before.
// A database that cannot be opened or read is moved aside (never deleted) and a fresh one is created.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace engine {

class PreferenceStore {
public:
    // The process's store. Until Open it keeps values in memory only.
    static PreferenceStore& Instance();

    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    ~PreferenceStore();

    // Opens (or creates) the database file and loads every key. A file that is not a readable store is
    // renamed to "<file>.corrupt-<n>", an error line names both paths, and a fresh store is created.
    // Returns false only when no store could be created at all (values then stay in memory).
    bool Open(const std::filesystem::path& file);
    // Commits what is pending and closes the file.
    void Close();
    bool isOpen() const { return db_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, std::int32_t value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every key and value, sorted by key.
    std::vector<std::pair<std::string, std::int32_t>> All() const;

    // A write not yet committed.
    struct Change {
        enum class Kind { Set, Delete, DeleteAll } kind;
        std::string key;
        std::int32_t value;
    };

    // Writes the changes made since the last commit in one transaction. Called at the end of every frame.
    void Commit();
    bool hasPendingChanges() const { return !pending_.empty(); }
    // The writes since the last commit, oldest first; a DeleteAll drops the writes before it. Lets tests
    // see exactly what a piece of code wrote, and in which order.
    const std::vector<Change>& pendingChanges() const { return pending_; }

private:
    bool OpenFile(const std::filesystem::path& file, std::string& error);
    bool LoadAll(std::string& error);
    void MoveAside(const std::string& reason);

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::map<std::string, std::int32_t, std::less<>> values_;
    std::vector<Change> pending_;
};

} // namespace engine
