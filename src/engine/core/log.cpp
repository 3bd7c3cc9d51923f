/*
 * Sends each log line to stderr, to the run's file and to a short in-memory history. Info and
 * Error both go through Write, which does all three under one mutex, so lines from several threads
 * stay whole and in the same order everywhere. SetFile prepares the new file without the lock,
 * swaps it in under the lock, and reports problems only after letting go.
 */
#include "engine/core/log.hpp"

#include "engine/core/regular_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

constexpr std::size_t kKeptLines = 200;

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool echo = true;
    std::deque<Log::Line> recent;
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(Log::Level level, std::string_view text) {
    Log::Line line{level, std::string(text)};
    // Formatted before the lock is taken and before the line is moved into the history below.
    const std::string out = Log::Format(line);
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(out.size()), out.data());
    }
    if (s.file != nullptr) {
        std::fprintf(s.file, "%.*s\n", static_cast<int>(out.size()), out.data());
        // Flushed per line, so that lines already logged are not lost in the buffer if the program
        // crashes.
        std::fflush(s.file);
    }
    s.recent.push_back(std::move(line));
    // The 201st line pushes out the first, so the history never holds more than kKeptLines once
    // the lock is released.
    if (s.recent.size() > kKeptLines) {
        s.recent.pop_front();
    }
}

// Opens a new run's log at `path`, keeping the run before's beside it. Null, with `problem` set, when
// `path` names something other than a regular file; `problem` is also set when the old log could not be
// kept.
std::FILE* StartFile(const std::filesystem::path& path, std::string& problem) {
    // An empty kind also covers a path where nothing exists yet, which is the normal case on a
    // first run.
    if (const std::string kind = RegularFile::KindOf(path); !kind.empty()) {
        problem = "is " + kind + ", not a regular file; this run keeps no log file";
        return nullptr;
    }
    std::error_code ec;
    // Must come before the open below, whose O_TRUNC would otherwise wipe the old log. When the
    // rename fails for a reason other than a missing file, the run still gets its log, with
    // `problem` set as well.
    std::filesystem::rename(path, RegularFile::OlderCopy(path), ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        problem = "was begun again: the log of the run before could not be kept as " +
                  RegularFile::OlderCopy(path).string() + " (" + ec.message() + ")";
    }
    std::string openProblem;
    const int fd = RegularFile::Open(path, O_WRONLY | O_CREAT | O_TRUNC, openProblem);
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "w");
    if (file == nullptr) {
        if (fd >= 0) {
            // Taken before close, which may change errno.
            openProblem = std::strerror(errno);
            ::close(fd);
        }
        problem = "cannot be written (" + openProblem + "); this run keeps no log file";
    }
    return file;
}

} // namespace

void Log::Info(std::string_view line) {
    Write(Level::Info, line);
}
void Log::Error(std::string_view line) {
    Write(Level::Error, line);
}

std::string Log::Format(const Line& line) {
    return (line.level == Level::Error ? "error: " : "") + line.text;
}

void Log::SetFile(const std::filesystem::path& path) {
    std::string problem;
    std::FILE* file = path.empty() ? nullptr : StartFile(path, problem);
    {
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        if (s.file != nullptr) {
            std::fclose(s.file);
        }
        s.file = file;
    }
    // Error locks the same mutex, which is not recursive, so this has to stay outside the block
    // above. By now the new file is in place and receives the line too, if there is one.
    if (!problem.empty()) {
        Error("Log file " + path.string() + " " + problem);
    }
}

void Log::SetEcho(bool echo) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

std::vector<Log::Line> Log::Recent() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return {s.recent.begin(), s.recent.end()};
}

void Log::ClearRecent() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.recent.clear();
}

} // namespace engine
