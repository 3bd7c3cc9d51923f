#pragma once
// The platform log: information and error lines, written to stderr and to log.txt in the data folder (the
// run's own; the run before's beside it), and kept in memory (the newest lines) for the run report.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    enum class Level { Info, Error };

    static void Info(std::string_view line);
    static void Error(std::string_view line);

    // Also writes lines to this file, the run's log, from now on. The log the run before left there is
    // kept beside it ("log.txt" as "log.old.txt", replacing an older one), so the two hold the last two
    // runs and no more. A path that names no regular file (a folder, a pipe, a device) is left alone: the
    // run keeps no log file, and one error line says so. An empty path stops writing to a file.
    static void SetFile(const std::filesystem::path& path);
    // Whether lines go to stderr (tests keep it quiet).
    static void SetEcho(bool echo);

    struct Line {
        Level level;
        std::string text;
    };
    // A line as it is written out: an error's begins with "error: ".
    static std::string Format(const Line& line);
    // The newest lines, oldest first.
    static std::vector<Line> Recent();
    static void ClearRecent();
};

} // namespace engine
