#pragma once
// Files named from outside the game that must be regular files: the data folder's logs, an input script,
// pictures, game-controller mappings. A folder there reads as an error, and a pipe or a device would hold
// the game up for good (a pipe without a writer) or never end (/dev/zero), so opening never blocks,
// whatever the path names, and reading stops at a limit.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

class RegularFile {
public:
    enum class Status {
        Read,       // `bytes` holds the whole file
        Missing,    // nothing at the path
        NotRegular, // a folder, a pipe, a device or a socket: `problem` names it
        TooLarge,   // more than the limit
        Failed,     // it could not be opened or read: `problem` says why
    };
    struct Contents {
        Status status = Status::Failed;
        std::string bytes;
        std::string problem; // "a folder", "a pipe", ... or the system's reason
        std::size_t limit = 0;

        // Why the file was not read, in a few words: "the file does not exist", "it is a pipe, not a
        // regular file", "the file is larger than 8 MiB", "the file cannot be read (<reason>)".
        std::string WhyNotRead() const;
    };

    // Reads the regular file at `path` (a link is followed) when it holds at most `maxBytes`.
    static Contents Read(const std::filesystem::path& path, std::size_t maxBytes);

    // Opens the regular file at `path` with open(2) `flags` (O_CREAT, O_APPEND, O_TRUNC as wanted) and
    // close-on-exec; the descriptor, or -1 with `problem` set: "is a pipe, not a regular file", or the
    // system's reason. When the path names something else, nothing about it is changed.
    static int Open(const std::filesystem::path& path, int flags, std::string& problem);

    // What the path names when it is there but is not a regular file ("a folder", "a pipe", "a device",
    // "a socket"); empty for a regular file or nothing.
    static std::string KindOf(const std::filesystem::path& path);

    // Where the older copy of a file is kept beside it: "log.txt" keeps "log.old.txt".
    static std::filesystem::path OlderCopy(const std::filesystem::path& path);
};

} // namespace engine
