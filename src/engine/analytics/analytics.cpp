/*
 * Collects events as lines of JSON in memory and appends them to a log file in batches. Open
 * chooses the file and repairs its end, LogEvent only queues, and Flush writes the queue and
 * empties it once the data is synced. The state rests on two members: an empty `path_` keeps
 * events queued while Flush reports failure, whereas `without_` drops them, and only another Open
 * resets it. A log that grows past its limit is renamed and a new one begun.
 */
#include "engine/analytics/analytics.hpp"

#include "engine/core/json_writer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/regular_file.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string SystemError() {
    // Reads errno, so it must be called right after the failed call, before another one can
    // overwrite it.
    return std::strerror(errno);
}

std::uint64_t SizeOf(int fd) {
    struct stat st {};
    // A failed fstat gives 0, which callers cannot tell from an empty file.
    return ::fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// Where the last line of the first `size` bytes of `fd` ends: the offset just past its last newline (0
// when it has none), found by reading backwards a block at a time. -1 when the file cannot be read.
std::int64_t EndOfLastLine(int fd, std::uint64_t size) {
    std::array<char, 4096> block{};
    for (std::uint64_t end = size; end > 0;) {
        // The first block read is the last one of the file: for 5000 bytes it covers 904 to 5000,
        // and the next covers 0 to 904.
        const std::uint64_t start = end - std::min<std::uint64_t>(end, block.size());
        const auto want = static_cast<std::size_t>(end - start);
        // A short read counts as a failure too, since the rest of the block would hold stale
        // bytes.
        if (::pread(fd, block.data(), want, static_cast<off_t>(start)) != static_cast<ssize_t>(want)) {
            return -1;
        }
        // The search starts at the end of the bytes just read, not of the block, because the block
        // at the file's start is usually shorter.
        const auto newline =
            std::find(std::make_reverse_iterator(block.begin() + static_cast<std::ptrdiff_t>(want)),
                      block.rend(), '\n');
        if (newline != block.rend()) {
            // The distance to rend() is the newline's index plus one. A newline at index 99 of the
            // block starting at 904 gives 1004, the offset just past it.
            return static_cast<std::int64_t>(start) + (block.rend() - newline);
        }
        end = start;
    }
    return 0;
}

// Writes all of `text` at the end of the open file, then syncs it.
bool AppendAll(int fd, const std::string& text, std::string& error) {
    std::size_t written = 0;
    // One write may take only part of the text, so the loop goes on from what was written; an
    // interrupted call is simply tried again.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = SystemError();
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = SystemError();
        return false;
    }
    return true;
}

} // namespace

Analytics& Analytics::Instance() {
    static Analytics analytics;
    return analytics;
}

// For a path that can never serve as a log: queued events are discarded and LogEvent ignores new
// ones, so the queue cannot grow without end. The message is built before `path_` is cleared.
void Analytics::GoWithout(const std::string& problem) {
    Log::Error("Analytics log " + path_.string() + " " + problem + "; the game goes on without it");
    path_.clear();
    without_ = true;
    queue_.clear();
}

bool Analytics::MoveAside() {
    std::error_code ec;
    // A file already at the older copy's name is replaced by the rename. On failure `path_` is
    // kept, so a later Flush can try again.
    std::filesystem::rename(path_, RegularFile::OlderCopy(path_), ec);
    if (ec) {
        Log::Error("Analytics log " + path_.string() + " is full and cannot be moved aside (" + ec.message() +
                   "); events stay queued");
        return false;
    }
    Log::Info("Analytics log " + path_.string() + " is full (" + std::to_string(kMaxBytes / (1024 * 1024)) +
              " MiB): its events were moved to " + RegularFile::OlderCopy(path_).string());
    return true;
}

bool Analytics::Open(const std::filesystem::path& file) {
    path_ = file;
    without_ = false;
    if (const std::string kind = RegularFile::KindOf(file); !kind.empty()) {
        GoWithout("is " + kind + ", not a regular file");
        return false;
    }
    std::error_code ec;
    // A missing log is no failure; the first Flush creates it.
    if (!std::filesystem::exists(file, ec)) {
        return true;
    }
    std::string problem;
    const int fd = RegularFile::Open(file, O_RDONLY, problem);
    if (fd < 0) {
        Log::Error("Analytics log " + file.string() + " cannot be read (" + problem +
                   "); events stay queued");
        // With `path_` empty but `without_` still false, events go on collecting in memory until
        // an Open succeeds.
        path_.clear();
        return false;
    }
    // A full log is moved aside unread; of a smaller one only its end is read.
    const std::uint64_t size = SizeOf(fd);
    // The 0 for an oversized log is never used, as that case returns before `keep` is looked at.
    const std::int64_t keep = size > kMaxBytes ? 0 : EndOfLastLine(fd, size);
    ::close(fd);
    if (size > kMaxBytes) {
        return MoveAside();
    }
    if (keep < 0) {
        Log::Error("Analytics log " + file.string() + " cannot be read; events stay queued");
        path_.clear();
        return false;
    }
    // Equal when the log ends in a newline or is empty. A log of 1000 bytes whose last newline is
    // at offset 949 gives 950, and the 50 bytes after it are cut.
    if (static_cast<std::uint64_t>(keep) == size) {
        return true;
    }
    // A flush was cut short: drop its partial line so the next append starts on a line of its own.
    std::filesystem::resize_file(file, static_cast<std::uintmax_t>(keep), ec);
    if (ec) {
        Log::Error("Analytics log " + file.string() + " ends in a torn line that cannot be cut off (" +
                   ec.message() + "); events stay queued");
        path_.clear();
        return false;
    }
    Log::Info("Analytics log " + file.string() + ": a torn last line (" +
              std::to_string(size - static_cast<std::uint64_t>(keep)) + " bytes) was dropped");
    return true;
}

void Analytics::LogEvent(std::string_view name, Parameters parameters) {
    if (without_) {
        return;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    JsonWriter json;
    json.BeginObject();
    json.Member("event", name);
    // Whole seconds since the Unix epoch, taken when the event is logged and not when it is
    // flushed.
    json.Member("time",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(now).count()));
    if (!parameters.empty()) {
        json.Key("params").BeginObject();
        for (const auto& [key, value] : parameters) {
            json.Member(key, value);
        }
        json.EndObject();
    }
    json.EndObject();
    // Each entry carries its own newline, so Flush can join them as they are.
    queue_.push_back(json.str() + '\n');
}

bool Analytics::Flush() {
    // Tested before the path, so having nothing to write is a success even without a log.
    if (queue_.empty()) {
        return true;
    }
    if (path_.empty()) {
        return false;
    }
    std::string text;
    for (const std::string& line : queue_) {
        text += line;
    }
    std::string error;
    // An empty log is never moved aside, so a batch larger than the limit still gets written.
    int fd = RegularFile::Open(path_, O_WRONLY | O_APPEND | O_CREAT, error);
    // A log these events would take past the limit is moved aside first; they begin the new one.
    if (fd >= 0 && SizeOf(fd) > 0 && SizeOf(fd) + text.size() > kMaxBytes) {
        ::close(fd);
        if (!MoveAside()) {
            return false;
        }
        // The old file has been renamed away, so this creates a new one at the same path.
        fd = RegularFile::Open(path_, O_WRONLY | O_APPEND | O_CREAT, error);
    }
    // Something other than a regular file at the path will not go away by retrying, so logging is
    // given up. True is returned because no events are left waiting; other open failures keep the
    // queue.
    if (fd < 0 && !RegularFile::KindOf(path_).empty()) {
        GoWithout(error);
        return true;
    }
    const bool written = fd >= 0 && AppendAll(fd, text, error);
    if (fd >= 0) {
        ::close(fd);
    }
    if (!written) {
        Log::Error("Analytics log " + path_.string() + " could not be written (" + error +
                   "); the events stay queued");
        return false;
    }
    // Reached only after the write and the sync have both succeeded, so a failed flush loses no
    // queued event.
    queue_.clear();
    return true;
}

std::vector<std::string> Analytics::ReadLog(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::string problem;
    const int fd = RegularFile::Open(file, O_RDONLY, problem);
    if (fd < 0) {
        return lines;
    }
    const std::uint64_t size = SizeOf(fd);
    // At most the last 2 * kMaxBytes are read; the minimum keeps the unsigned subtraction from
    // wrapping for smaller files.
    const std::uint64_t from = size - std::min(size, 2 * kMaxBytes);
    std::string text(static_cast<std::size_t>(size - from), '\0');
    const ssize_t got = ::pread(fd, text.data(), text.size(), static_cast<off_t>(from));
    ::close(fd);
    // Cut to what was really read, so a short read leaves no zero bytes and a failed one gives no
    // lines.
    text.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    // Read from the middle of the file, the first line is a part of one.
    std::size_t start = from == 0 ? 0 : std::min(text.size(), text.find('\n') + 1);
    // Only lines ended by a newline are returned, and empty ones are skipped: "a\n\nb\nc" gives
    // "a" and "b". If a partial first line has no newline at all, `start` wraps to 0 and this loop
    // finds nothing either.
    for (std::size_t end = text.find('\n', start); end != std::string::npos; end = text.find('\n', start)) {
        if (end > start) {
            lines.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return lines;
}

} // namespace engine
