/*
 * Opens and reads files while turning away whatever is not a regular file, and words the reason
 * for the caller. Read looks at the path first to tell a missing file from a wrong kind, then goes
 * through Open, which checks again on the descriptor itself, and then reads up to a byte limit.
 * Contents carries the outcome, which WhyNotRead puts into a sentence.
 */
#include "engine/core/regular_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Empty for a regular file; otherwise a phrase that the messages place after "is".
std::string KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) {
        return {};
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

std::string NotRegular(const std::string& kind) {
    return "is " + kind + ", not a regular file";
}

} // namespace

std::string RegularFile::KindOf(const std::filesystem::path& path) {
    struct stat st {};
    // Empty has two meanings, a regular file or a path that cannot be looked up, so it does not
    // prove that the file exists. Links are followed: a link to a folder counts as a folder.
    return ::stat(path.c_str(), &st) == 0 ? KindOfMode(st.st_mode) : std::string();
}

std::filesystem::path RegularFile::OlderCopy(const std::filesystem::path& path) {
    // Stays in the same folder, so a rename to it does not cross file systems. A name without an
    // extension, "log", becomes "log.old".
    return path.parent_path() / (path.stem().string() + ".old" + path.extension().string());
}

// On success the caller owns the descriptor and must close it; `problem` is written only when -1
// is returned.
int RegularFile::Open(const std::filesystem::path& path, int flags, std::string& problem) {
    // O_NONBLOCK: a pipe opens at once (or fails) instead of waiting for its other end; it means nothing
    // for a regular file.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Saved first, because the stat inside KindOf may overwrite errno.
        const int reason = errno;
        const std::string kind = KindOf(path);
        problem = kind.empty() ? std::strerror(reason) : NotRegular(kind);
        return -1;
    }
    struct stat st {};
    // Asks about the file actually opened, since the path may have come to name something else
    // after an earlier check.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = NotRegular(KindOfMode(st.st_mode));
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string RegularFile::Contents::WhyNotRead() const {
    switch (status) {
    case Status::Read:
        break;
    case Status::Missing:
        return "the file does not exist";
    case Status::NotRegular:
        return "it is " + problem + ", not a regular file";
    case Status::TooLarge:
        // Whole MiB, rounded down: a limit of 1,572,864 bytes is reported as 1 MiB.
        return limit >= 1024 * 1024
                   ? "the file is larger than " + std::to_string(limit / (1024 * 1024)) + " MiB"
                   : "the file is larger than " + std::to_string(limit) + " bytes";
    case Status::Failed:
        return "the file cannot be read (" + problem + ")";
    }
    return {};
}

RegularFile::Contents RegularFile::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    Contents c;
    c.limit = maxBytes;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int reason = errno;
        c.status = reason == ENOENT ? Status::Missing : Status::Failed;
        c.problem = std::strerror(reason);
        return c;
    }
    if (!S_ISREG(st.st_mode)) {
        c.status = Status::NotRegular;
        c.problem = KindOfMode(st.st_mode);
        return c;
    }
    const int fd = Open(path, O_RDONLY, c.problem);
    if (fd < 0) {
        return c;
    }
    // One byte past the limit shows a file that is too large, also one that grows while it is read.
    c.bytes.resize(std::min(static_cast<std::size_t>(st.st_size), maxBytes) + 1);
    std::size_t got = 0;
    for (;;) {
        // Reached when the file holds more than stat reported. The buffer has at least one byte,
        // so doubling always grows it, up to maxBytes + 1. With a limit of 100, a 10-byte file
        // starts with 11 bytes and never comes here.
        if (got == c.bytes.size() && got <= maxBytes) {
            c.bytes.resize(std::min(2 * got, maxBytes + 1));
        }
        // Full even after the chance to grow means that got is maxBytes + 1: the file is over the
        // limit and the rest need not be read.
        if (got == c.bytes.size()) {
            break;
        }
        const ssize_t n = ::read(fd, c.bytes.data() + got, c.bytes.size() - got);
        // A signal interrupted the read before it delivered anything; try again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            c.problem = std::strerror(errno);
            ::close(fd);
            c.bytes.clear();
            return c;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Drops the spare bytes, so that the size of `bytes` is exactly what was read.
    c.bytes.resize(got);
    if (got > maxBytes) {
        c.bytes.clear();
        c.status = Status::TooLarge;
        return c;
    }
    c.status = Status::Read;
    return c;
}

} // namespace engine
