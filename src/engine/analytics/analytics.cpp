/*
 * Turns each event into one JSON line held in memory and moves the held lines to disk in batches.
 * Open has to accept the log before Flush can write: an empty path means there is no usable log,
 * and Flush then leaves the queue alone. The queue is emptied only after both the write and the
 * sync have succeeded, so a failed flush can be tried again. ReadLog works on a file by itself and
 * shares no state with the queue.
 */
#include "engine/analytics/analytics.hpp"

#include "engine/core/json_writer.hpp"
#include "engine/core/log.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace engine {
namespace {

std::string SystemError() {
    return std::strerror(errno);
}

// Writes all of `text` at the end of the file, then syncs it.
bool AppendAll(const std::filesystem::path& file, const std::string& text, std::string& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = SystemError();
        return false;
    }
    std::size_t written = 0;
    // One write may take fewer bytes than asked, so the loop goes on from the first byte not yet
    // written.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            // A signal interrupted the call before it wrote anything, so the same bytes are tried
            // again.
            if (errno == EINTR) {
                continue;
            }
            error = SystemError();
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    if (!synced) {
        error = SystemError();
    }
    ::close(fd);
    return synced;
}

} // namespace

Analytics& Analytics::Instance() {
    static Analytics analytics;
    return analytics;
}

bool Analytics::Open(const std::filesystem::path& file) {
    path_ = file;
    std::error_code ec;
    // A log that is not there yet is fine: the path is kept and the append creates the file.
    if (!std::filesystem::exists(file, ec)) {
        return true;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        Log::Error("Analytics log " + file.string() + " cannot be read; events stay queued");
        path_.clear();
        return false;
    }
    if (text.empty() || text.back() == '\n') {
        return true;
    }
    // A flush was cut short: drop its partial line so the next append starts on a line of its own.
    const std::size_t keep = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
    // For a text of a, newline, bc the last newline is at 1, so keep is 2 and the two bytes of bc
    // go; with no newline at all, keep is 0 and the file is emptied.
    std::filesystem::resize_file(file, keep, ec);
    if (ec) {
        Log::Error("Analytics log " + file.string() + " ends in a torn line that cannot be cut off (" +
                   ec.message() + "); events stay queued");
        path_.clear();
        return false;
    }
    Log::Info("Analytics log " + file.string() + ": a torn last line (" + std::to_string(text.size() - keep) +
              " bytes) was dropped");
    return true;
}

void Analytics::LogEvent(std::string_view name, Parameters parameters) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    JsonWriter json;
    json.BeginObject();
    json.Member("event", name);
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
    queue_.push_back(json.str() + '\n');
}

bool Analytics::Flush() {
    if (queue_.empty()) {
        return true;
    }
    if (path_.empty()) {
        return false;
    }
    // Joined into one text so that the file is opened and synced once for the whole batch.
    std::string text;
    for (const std::string& line : queue_) {
        text += line;
    }
    std::string error;
    if (!AppendAll(path_, text, error)) {
        Log::Error("Analytics log " + path_.string() + " could not be written (" + error +
                   "); the events stay queued");
        return false;
    }
    queue_.clear();
    return true;
}

std::vector<std::string> Analytics::ReadLog(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        // Two newlines in a row leave nothing between them, and such an empty line is not
        // returned.
        if (end > start) {
            lines.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return lines;
}

} // namespace engine
