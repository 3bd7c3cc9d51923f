#pragma once
// The platform log: information and error lines, written to stderr and to log.txt in the data folder, and
// kept in memory (the newest lines) for the run report.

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

    // Also write lines to this file (appended); an empty path stops writing to a file.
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
