#pragma once
// The preference store: 32-bit integers under string keys, kept across runs in an SQLite database. An
// absent key reads as 0. Writes apply in memory at once and are committed at the end of the frame in one
// transaction, so a crash loses at most that frame's writes and never damages what was committed before.
//
// A frame never waits on the disk: a commit that finds the file busy (another process writing) keeps its
// changes for the next frame. A damaged database is moved aside (never deleted) and a fresh one is
// created. One that can be read but not written (a read-only folder or file, a full disk, a file another
// process holds for a long time) is loaded read-only: the run's writes wait in memory and are saved once
// the file can be written again. One that cannot even be read (a data folder a full disk cannot take)
// keeps the run's values in memory and tries again the same way. Either way the writes are saved over
// what the file holds by then, as they meet it (below).
//
// Two processes may share the file. A write says how it meets what the other one saved since this one
// read it: SetInt replaces it (settings: the last writer wins), SetIntAtLeast keeps the larger of the two
// (progress only grows), SetIntIfAbsent and DeleteAllUnless let a start afresh stand aside when another
// process has already made one. Each is decided against the file as it is when the write is committed.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace engine {

class PreferenceStore {
public:
    enum class State {
        MemoryOnly, // not opened, or the file could not be read: values live in memory; a store with a
                    // file tries to open it again, as a read-only one does
        ReadOnly,   // loaded from the file, which cannot be written yet: writes wait in memory
        Writable,   // loaded, and committed to every frame
    };

    // The process's store. Until Open it keeps values in memory only.
    static PreferenceStore& Instance();

    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    ~PreferenceStore();

    // Opens (or creates) the database file and loads every key; true when it can be written. A file of
    // no bytes, or a database with no table at all, is an empty store. A damaged file (not a database, or
    // one that fails its check) is renamed to "<file>.corrupt-<n>" (see damagedCopy), an error line names
    // both paths, and a fresh store is created. A file that can be read but not written is loaded
    // read-only (one error line says so). Anything else leaves the file untouched: an error line names the
    // file and the problem and values stay in memory until it can be opened. `busyWait` bounds how long
    // opening, and the last commit in Close, wait for another process that holds the file; frames never
    // wait.
    bool Open(const std::filesystem::path& file,
              std::chrono::milliseconds busyWait = std::chrono::milliseconds(2000));
    // Loads every key of `file` without creating anything: an absent file reads as an empty store. A
    // damaged file is moved aside as Open does (see damagedCopy) and reads as an empty store. False, with
    // an error line, when the file is there but cannot be read. Writes made afterwards stay in memory.
    bool OpenForReading(const std::filesystem::path& file);
    // Commits what is pending, waiting up to the busy wait, and closes the file. Changes that could not be
    // saved stay pending (an error line says so).
    void Close();
    const std::filesystem::path& path() const { return path_; }
    State state() const { return state_; }
    // Where the last Open or OpenForReading put a damaged file it found; empty when it found none.
    const std::filesystem::path& damagedCopy() const { return damagedCopy_; }
    // True from a try to save this run's changes that failed for another reason than a file another
    // process holds for a moment (a full disk, a folder that cannot be written, a file that cannot be
    // opened), until a commit saves them.
    bool savingFails() const { return savingFails_; }

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    // The last writer wins.
    void SetInt(std::string_view key, std::int32_t value);
    // Never lowers: the key takes the larger of what it holds and `value`, in memory now and in the file
    // when committed.
    void SetIntAtLeast(std::string_view key, std::int32_t value);
    // Writes `value` only where the key is absent, in memory now and in the file when committed.
    void SetIntIfAbsent(std::string_view key, std::int32_t value);
    bool HasKey(std::string_view key) const;
    void DeleteAll();
    // DeleteAll, unless `key` holds `value`: in memory now, or in the file when committed. The writes made
    // before it stay pending (a delete that goes ahead drops them in the file too).
    void DeleteAllUnless(std::string_view key, std::int32_t value);
    // Every key and value, sorted by key.
    std::vector<std::pair<std::string, std::int32_t>> All() const;

    // A write not yet committed. For DeleteAllUnless, `key` and `value` are the condition.
    struct Change {
        enum class Kind { Set, SetAtLeast, SetIfAbsent, DeleteAll, DeleteAllUnless } kind;
        std::string key;
        std::int32_t value;
    };

    // Writes the changes made since the last commit in one transaction, without waiting for a busy file.
    // Called at the end of every frame. When it fails the changes stay pending for the next commit; an
    // error line is written when commits start failing and an information line when they succeed again.
    // A read-only store tries to open its file for writing again every kReopenFrames commits.
    void Commit();
    static constexpr int kReopenFrames = 60;
    bool hasPendingChanges() const { return !pending_.empty(); }
    // The writes since the last commit, oldest first, one per key and kind (a key written again the same
    // way keeps its place and takes the new value); a DeleteAll drops the writes before it. Lets tests
    // see exactly what a piece of code wrote, and in which order.
    const std::vector<Change>& pendingChanges() const { return pending_; }

private:
    using Values = std::map<std::string, std::int32_t, std::less<>>;

    // These return an SQLite result code (SQLITE_OK when all went well) and set `error`.
    int OpenWritable(Values& values, std::string& error);
    int LoadAll(sqlite3* db, Values& values, std::string& error);
    // What the file holds, read without writing it: straight from the file where SQLite can read it, else
    // from a copy of the file and its write-ahead log. Answers a damaged file with its SQLite code, any
    // other failure with SQLITE_CANTOPEN.
    int LoadReadOnly(Values& values, std::string& error);
    bool LoadCopy(Values& values, std::string& error);
    // A write, applied to values in memory as the file will apply it. For the deletes `key` and `value`
    // are the condition.
    static void Apply(Values& values, Change::Kind kind, std::string_view key, std::int32_t value);
    void AddChange(Change::Kind kind, std::string_view key, std::int32_t value);
    // Runs `attempt` again while it answers busy, until the busy wait has passed.
    template <typename Attempt> int RetryWhileBusy(Attempt attempt);
    // A store that could not be written: opens the file for writing and takes what it holds now, with the
    // pending writes applied over it.
    bool Reopen();
    void CommitPending(bool wait);
    // Writes the pending changes in one transaction. When one of them depends on what the file holds,
    // `reread` takes every key as the transaction leaves the file.
    int WritePending(std::string& error, std::optional<Values>& reread);
    // Renames the damaged file and its side files; false (with an error line) when it could not.
    // `afterwards` ends the error line: what the store does next.
    bool MoveAside(const std::string& reason, const char* afterwards);
    void CloseConnection();
    void LogCommitFailure(const std::string& error);

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::filesystem::path damagedCopy_;
    std::chrono::milliseconds busyWait_{2000};
    State state_ = State::MemoryOnly;
    int framesSinceReopen_ = 0;
    bool commitFailing_ = false; // so that a store that stays unwritable logs once, not every frame
    bool savingFails_ = false;
    bool reopen_ = false; // from Open to Close: a store that cannot be written tries to open its file again
    Values values_;
    std::vector<Change> pending_;
};

} // namespace engine
