#pragma once
// The analytics service: events are queued in memory and, on a flush, appended to a local event log as
// JSON lines (one event a line). Nothing goes over the network.
//
// A flush writes all its lines with one append and then syncs the file, so a kill leaves at most the
// last line cut short; opening the log cuts such a torn tail off before anything new is appended, and
// ReadLog skips a last line without its newline. Earlier lines are never touched.
//
// The log stays small: one that would pass kMaxBytes is moved aside to "<name>.old.jsonl" (replacing the
// one there) and a new one begun, and opening it reads only its end. A path that names no regular file (a
// folder, a pipe, a device) is never read or written: the game goes on without the log and says so once.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Analytics {
public:
    // The largest event log; the older events are in the copy beside it.
    static constexpr std::uint64_t kMaxBytes = 1024 * 1024;

    // The process's service. Until Open, events only queue up.
    static Analytics& Instance();

    Analytics() = default;
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Sets the event log (created on the first flush) and cuts off a torn last line left by a kill. False,
    // with an error line naming the file, when the log exists but cannot be read or mended (the events
    // stay queued), or is not a regular file (the events are dropped from then on).
    bool Open(const std::filesystem::path& file);
    const std::filesystem::path& path() const { return path_; }

    using Parameters = std::vector<std::pair<std::string, std::string>>;
    // Queues an event; `name` and the parameters' texts may hold anything (they are escaped).
    void LogEvent(std::string_view name, Parameters parameters = {});
    std::size_t queuedCount() const { return queue_.size(); }

    // Appends the queued events to the log. On failure (one error line naming the file) they stay queued
    // for the next flush. True when nothing is left queued.
    bool Flush();

    // The complete lines of an event log, oldest first; a torn last line is left out. Empty when the
    // file does not exist or is not a regular file. At most the last 2 x kMaxBytes are read.
    static std::vector<std::string> ReadLog(const std::filesystem::path& file);

private:
    // Gives up a log that is no regular file, saying so ("<path> <problem>; the game goes on without it").
    void GoWithout(const std::string& problem);
    // Moves a full log aside; false (with an error line) when it could not be moved.
    bool MoveAside();

    std::filesystem::path path_;
    bool without_ = false;           // the log is no regular file: events are dropped
    std::vector<std::string> queue_; // each a complete JSON line with its newline
};

} // namespace engine
