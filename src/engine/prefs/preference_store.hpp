#pragma once
// The preference store: 32-bit integers under string keys, kept across runs in an SQLite database. An
// absent key reads as 0. Writes apply in memory at once and are committed at the end of the frame in one
// transaction, so a crash loses at most that frame's writes and never damages what was committed before.
// A damaged database is moved aside (never deleted) and a fresh one is created; one that is only out of
// reach (busy in another process, a folder that cannot be made) is left as it is.

#include <chrono>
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

    // Opens (or creates) the database file and loads every key. A damaged file (not a database, or one
    // that fails its check) is renamed to "<file>.corrupt-<n>", an error line names both paths, and a fresh
    // store is created. Any other failure leaves the file untouched: an error line names the file and the
    // problem, Open returns false and values stay in memory for this run. `busyWait` is how long to wait
    // for another process that holds the file, here and at every commit.
    bool Open(const std::filesystem::path& file,
              std::chrono::milliseconds busyWait = std::chrono::milliseconds(2000));
    // Commits what is pending and closes the file.
    void Close();
    const std::filesystem::path& path() const { return path_; }

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, std::int32_t value);
    bool HasKey(std::string_view key) const;
    void DeleteAll();
    // Every key and value, sorted by key.
    std::vector<std::pair<std::string, std::int32_t>> All() const;

    // A write not yet committed.
    struct Change {
        enum class Kind { Set, DeleteAll } kind;
        std::string key;
        std::int32_t value;
    };

    // Writes the changes made since the last commit in one transaction. Called at the end of every frame.
    // When it fails the changes stay pending for the next commit; an error line is written when commits
    // start failing and an information line when they succeed again.
    void Commit();
    bool hasPendingChanges() const { return !pending_.empty(); }
    // The writes since the last commit, oldest first; a DeleteAll drops the writes before it. Lets tests
    // see exactly what a piece of code wrote, and in which order.
    const std::vector<Change>& pendingChanges() const { return pending_; }

private:
    // These return an SQLite result code (SQLITE_OK when all went well) and set `error`.
    int OpenFile(const std::filesystem::path& file, std::string& error);
    int LoadAll(std::string& error);
    // Renames the damaged file and its side files; false (with an error line) when it could not.
    bool MoveAside(const std::string& reason);
    void LogCommitFailure(const std::string& error);

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::chrono::milliseconds busyWait_{2000};
    bool commitFailing_ = false; // so that a store that stays unwritable logs once, not every frame
    std::map<std::string, std::int32_t, std::less<>> values_;
    std::vector<Change> pending_;
};

} // namespace engine
