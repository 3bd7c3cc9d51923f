#pragma once
// Runs part of a test in a child process that has a folder on a small file system of its own: a tmpfs
// mounted in a user and mount namespace of the child, so that no root is needed and nothing outside the
// child sees it. The child fills it to the last byte when asked, and frees it again. Like a reader
// process it cannot write the test's own files; its small disk it can.

#include "engine/prefs/reader_process.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace test {

// What the child can do to its file system.
struct SmallDisk {
    std::function<void()> fill;     // writes a file until no byte is left
    std::function<void()> makeRoom; // removes that file
};

// The prefix of an answer of OnASmallDisk when the child could not have its own file system.
inline constexpr const char* kNoSmallDisk = "no small disk: ";

namespace small_disk {

inline bool WriteFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0) {
        return false;
    }
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// Becomes root of a user namespace of its own (as the same user outside), with a mount namespace in
// which `dir` is a tmpfs of `bytes`.
inline std::string Mount(const std::filesystem::path& dir, int bytes) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // A process that has changed its user (a reader started by root) may not open its own id maps
    // until it says it may be inspected again.
    ::prctl(PR_SET_DUMPABLE, 1);
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        return std::string(kNoSmallDisk) + "unshare: " + std::strerror(errno);
    }
    if (!WriteFile("/proc/self/setgroups", "deny") ||
        !WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
        return std::string(kNoSmallDisk) + "no id maps";
    }
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dir.c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) != 0) {
        return std::string(kNoSmallDisk) + "mount: " + std::strerror(errno);
    }
    return "";
}

} // namespace small_disk

// `body` runs in a child process (see RunAsReader) with `dir` (which must exist) on a tmpfs of `bytes`,
// and returns "" when every check held, else what failed. Returns what it returned, an answer starting
// with kNoSmallDisk when the system lets no process mount one, or why the child ended without an answer.
inline std::string OnASmallDisk(const std::filesystem::path& dir, int bytes,
                                const std::function<std::string(const SmallDisk&)>& body) {
    return RunAsReader([&](const std::function<void()>&) -> std::string {
        const std::string mounted = small_disk::Mount(dir, bytes);
        if (!mounted.empty()) {
            return mounted;
        }
        const std::filesystem::path filler = dir / "filler";
        SmallDisk disk;
        disk.fill = [filler] {
            const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            const std::string block(4096, 'x');
            while (::write(fd, block.data(), block.size()) > 0) {
            }
            while (::write(fd, block.data(), 1) > 0) {
            }
            ::close(fd);
        };
        disk.makeRoom = [filler] { std::filesystem::remove(filler); };
        return body(disk);
    });
}

} // namespace test
