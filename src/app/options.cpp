/*
 * Turns the command-line words into an Options value, or into one error line and no value. A
 * single pass from left to right takes the options with their values and sets the other words
 * aside; those are read after the pass as a prefs command, so options may stand before, between or
 * after them. The loop and its helpers share one index, which moves past each word as it is taken.
 * The first problem found ends the parsing. Whether a scene or an input file exists is not checked
 * here but when the run starts.
 */
#include "app/options.hpp"

#include "engine/core/game_time.hpp"
#include "engine/core/parse_number.hpp"

#include <optional>

namespace app {
namespace {

// Frame times a run may be given: below the minimum a float clock stops moving (1e-300 becomes 0), above
// the maximum the game would cap each frame anyway.
constexpr double kMinFixedDt = 0.0001;
// Taken from the game's own cap so that the two cannot drift apart. The usage text and the
// --fixed-dt error spell the limits out as words and have to be changed by hand.
constexpr double kMaxFixedDt = engine::GameTime::kMaximumDeltaTime;

// "-1" is a value (prefs set sound -1), not an option.
bool IsOption(const std::string& arg) {
    // A lone "-" and an empty word are not options either; both land among the plain words.
    return arg.size() > 1 && arg[0] == '-' && !engine::ParseNumber<double>(arg);
}

// Zero is accepted, a negative number is not. `out` is written only on success.
bool ParseSeconds(const std::string& text, double& out) {
    const std::optional<double> value = engine::ParseNumber<double>(text);
    if (!value || *value < 0.0) {
        return false;
    }
    out = *value;
    return true;
}

// On failure `out` keeps its old value.
bool ParseInt32(const std::string& text, int& out) {
    const std::optional<int> value = engine::ParseNumber<int>(text);
    if (value) {
        out = *value;
    }
    return value.has_value();
}

} // namespace

std::string UsageText() {
    return "usage: seasons-run [options]\n"
           "       seasons-run prefs list|get KEY|set KEY VALUE|reset [--data-dir DIR]\n"
           "\n"
           "A one-touch auto-runner: touch, left mouse button, Space, Up or a controller's A is the touch;\n"
           "Escape or Start pauses (back in the menus), B goes back, the arrows or the pad move between\n"
           "buttons and Enter or A presses one, F11 toggles full screen.\n"
           "\n"
           "options:\n"
           "  --data-dir DIR         where the saved progress and the log live\n"
           "                         (default $XDG_DATA_HOME/seasons-run, else ~/.local/share/seasons-run)\n"
           "  --content-dir DIR      the content folder (default: beside the program or its install prefix)\n"
           "  --language NAME        the system language for this run (English, Turkish, ... or a code)\n"
           "  --headless             no window and no sound device; frames run as fast as they can\n"
           "  --fixed-dt S           frame time in seconds, 0.0001 to 1/3 (default: the real clock,\n"
           "                         1/60 with --headless or --autoplay)\n"
           "  --scene NAME           start in scene NAME: SplashScene (the normal start), MainMenuScene,\n"
           "                         TutorialScene, Level11 ... Level44 (these set the act and level too)\n"
           "  --input FILE           play a recorded input script (time, then press, release, tap,\n"
           "                         click PATH or key NAME, one event a line)\n"
           "  --autoplay             the level solver plays the runner (in a window: in real time)\n"
           "  --quit-after S         quit after S seconds of game time\n"
           "  --screenshot FILE[@S]  write a PNG of the frame at S seconds (default: the last frame)\n"
           "  --report FILE          at exit, write a JSON report of the run\n"
           "  --mute                 start with the sound device closed\n"
           "  --ads MODE             the local ad network: fill (default), fail-banner, fail-video,\n"
           "                         no-fill or off (never starts)\n"
           "  -h, --help             show this and quit\n"
           "  --version              show the version and quit\n"
           "\n"
           "commands:\n"
           "  prefs list             every saved key and its value\n"
           "  prefs get KEY          one saved value (0 when absent)\n"
           "  prefs set KEY VALUE    save a 32-bit integer under KEY\n"
           "  prefs reset            forget all saved progress and settings\n";
}

std::string VersionText() {
    // The literals are joined at compile time, so SEASONS_VERSION has to be defined as a quoted
    // string.
    return "seasons-run " SEASONS_VERSION "\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    std::size_t i = 0;
    // Sets the error and hands back the empty result in one step, so that a caller can write
    // `return fail(...)`.
    auto fail = [&](const std::string& line) {
        error = line;
        return std::nullopt;
    };

    std::vector<std::string> positional;
    while (i < args.size()) {
        // `i` already points at the next word here, which is where an option's value is looked
        // for. `args` does not change, so the reference still names the option once `i` has moved
        // on.
        const std::string& arg = args[i++];
        // Takes the next word whatever it looks like, even with a leading dash: in "--quit-after
        // -1" the -1 is consumed here and then refused by ParseSeconds with a message that quotes
        // it.
        auto value = [&](std::string& out) {
            if (i >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            // In Options an empty string stands for an option that was not given, so an empty
            // value would silently act as the default.
            if (args[i].empty()) {
                error = "option " + arg + " needs a value, not an empty one";
                return false;
            }
            out = args[i++];
            return true;
        };
        // Both ways to fail have set `error` by the time this returns false, so the callers just
        // return nothing.
        auto seconds = [&](std::optional<double>& out) {
            std::string text;
            if (!value(text)) {
                return false;
            }
            double s = 0;
            if (!ParseSeconds(text, s)) {
                error = "option " + arg + " needs a number of seconds, got '" + text + "'";
                return false;
            }
            out = s;
            return true;
        };
        if (arg == "--data-dir") {
            if (!value(o.dataDir))
                return std::nullopt;
        } else if (arg == "--content-dir") {
            if (!value(o.contentDir))
                return std::nullopt;
        } else if (arg == "--language") {
            if (!value(o.language))
                return std::nullopt;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fixed-dt") {
            if (!seconds(o.fixedDt))
                return std::nullopt;
            // Both limits are themselves allowed. A value such as 0.5 passes as a number of
            // seconds and is refused here. The message quotes args[i - 1], the value as it was
            // typed, because `i` has already moved past it.
            if (*o.fixedDt < kMinFixedDt || *o.fixedDt > kMaxFixedDt)
                return fail("option --fixed-dt needs a frame time from 0.0001 to 1/3 of a second, got '" +
                            args[i - 1] + "'");
        } else if (arg == "--scene") {
            if (!value(o.scene))
                return std::nullopt;
        } else if (arg == "--input") {
            if (!value(o.inputFile))
                return std::nullopt;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--quit-after") {
            if (!seconds(o.quitAfter))
                return std::nullopt;
        } else if (arg == "--screenshot") {
            std::string text;
            if (!value(text))
                return std::nullopt;
            const auto at = text.rfind('@');
            if (at != std::string::npos) {
                double s = 0;
                if (!ParseSeconds(text.substr(at + 1), s)) {
                    return fail("option --screenshot: '" + text.substr(at + 1) +
                                "' is not a number of seconds");
                }
                o.screenshotAt = s;
                text = text.substr(0, at);
            }
            // Checked after the split, since "@5" has a time but leaves no name.
            if (text.empty())
                return fail("option --screenshot needs a file name");
            o.screenshotFile = text;
        } else if (arg == "--report") {
            if (!value(o.reportFile))
                return std::nullopt;
        } else if (arg == "--mute") {
            o.mute = true;
        } else if (arg == "--ads") {
            std::string mode;
            if (!value(mode))
                return std::nullopt;
            const std::optional<engine::HouseNetworkMode> parsed = engine::ParseHouseNetworkMode(mode);
            if (!parsed)
                return fail("option --ads needs fill, fail-banner, fail-video, no-fill or off, got '" + mode +
                            "'");
            o.adsMode = *parsed;
        } else if (arg == "--help" || arg == "-h") {
            // Returns at once: words after --help are not looked at, while a bad option before it
            // has already failed.
            o.command = Options::Command::Help;
            return o;
        } else if (arg == "--version") {
            o.command = Options::Command::Version;
            return o;
        } else if (IsOption(arg)) {
            return fail("unknown option " + arg);
        } else {
            // Numbers with a minus sign come here too, which is how "prefs set sound -1" gets its
            // value.
            positional.push_back(arg);
        }
    }

    // No plain words means no prefs command, and `command` is still Play.
    if (positional.empty()) {
        return o;
    }
    if (positional[0] != "prefs") {
        return fail("unexpected argument '" + positional[0] + "'");
    }
    if (positional.size() < 2) {
        return fail("prefs needs a command: list, get KEY, set KEY VALUE or reset");
    }
    const std::string& command = positional[1];
    // Counts "prefs" and the command word as well: 2 for list and reset, 3 for get, 4 for set. An
    // unknown command also gets 4, but it is refused below before the count is used.
    const std::size_t expected = command == "list" || command == "reset" ? 2 : command == "get" ? 3 : 4;
    if (command == "list") {
        o.command = Options::Command::PrefsList;
    } else if (command == "reset") {
        o.command = Options::Command::PrefsReset;
    } else if (command == "get") {
        o.command = Options::Command::PrefsGet;
    } else if (command == "set") {
        o.command = Options::Command::PrefsSet;
    } else {
        return fail("unknown prefs command '" + command + "' (expected list, get, set or reset)");
    }
    // Has to come before the key and value are read, as it guarantees that positional[2] and
    // positional[3] exist where they are used. "prefs get" has 2 words instead of 3, and the
    // message says it takes 1 argument.
    if (positional.size() != expected) {
        return fail("prefs " + command + " takes " + std::to_string(expected - 2) + " argument(s)");
    }
    if (expected >= 3) {
        // Only get and set reach this. Plain words do not go through the empty check that option
        // values get, so the key needs its own.
        o.prefsKey = positional[2];
        if (o.prefsKey.empty())
            return fail("prefs " + command + ": the key is empty");
    }
    // Only set expects 4 words, so the other commands stop at the first test and do not touch
    // positional[3].
    if (expected == 4 && !ParseInt32(positional[3], o.prefsValue)) {
        return fail("prefs set: '" + positional[3] + "' is not a 32-bit integer");
    }
    return o;
}

} // namespace app
