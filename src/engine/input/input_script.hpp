#pragma once
// Scripted input: one event a line, "#" comments, the time in game seconds since the start.
//
//     1.50 press                      # the primary touch goes down (screen centre)
//     1.62 release
//     2.00 tap                        # press now, release on the next frame
//     3.00 click Canvas/MainMenu/Play # a tap at the centre of that UI object
//     4.00 key Escape

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct InputEvent {
    enum class Kind { Press, Release, Tap, Click, Key };
    double time = 0.0;
    Kind kind = Kind::Press;
    std::string argument; // the UI path of a click, the key name of a key
};

struct InputScript {
    std::vector<InputEvent> events; // in time order

    // A script is a regular file of at most this size (a touch a line: hours of play).
    static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

    // Parses a script; on a problem returns nothing and sets `error` to one line naming the source, the
    // line number and the problem.
    static std::optional<InputScript> Parse(std::string_view text, std::string_view sourceName,
                                            std::string& error);
    // Reads the regular file `path` (not a folder, a device or a pipe) of at most kMaxBytes and parses it.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
};

} // namespace engine
