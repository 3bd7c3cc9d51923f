/*
 * Sends lines to stderr, to an optional file and to a short history in memory. Info and Error go
 * through Write, which formats the line first and then holds one mutex for the three outputs, so
 * that lines from different threads keep the same order in them. The setters and Recent take the
 * same mutex.
 */
#include "engine/core/log.hpp"

#include <cstdio>
#include <deque>
#include <mutex>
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
    const std::string out = Log::Format(line);
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(out.size()), out.data());
    }
    if (s.file != nullptr) {
        std::fprintf(s.file, "%.*s\n", static_cast<int>(out.size()), out.data());
        // Flushed after each line, so that the file is up to date if the program dies.
        std::fflush(s.file);
    }
    // The history keeps the level and the plain text, without the error prefix; the 201st line
    // pushes out the oldest.
    s.recent.push_back(std::move(line));
    if (s.recent.size() > kKeptLines) {
        s.recent.pop_front();
    }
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
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file != nullptr) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (!path.empty()) {
        // If the open fails, file stays null and Write skips it.
        s.file = std::fopen(path.c_str(), "a");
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
    // Copied under the lock, so the caller can walk the lines while other threads log.
    return {s.recent.begin(), s.recent.end()};
}

void Log::ClearRecent() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.recent.clear();
}

} // namespace engine
