/*
 * Turns the text of an input script into a list of timed events. Load reads the file under a size
 * limit and hands its bytes to Parse, which walks them line by line, splitting each with Trim and
 * NextWord into a time, an event word and an optional argument. The first bad line abandons the
 * whole script, so a caller gets either every event or an error. The finished list is sorted by
 * time, as Input's playback needs.
 */
#include "engine/input/input_script.hpp"

#include "engine/core/parse_number.hpp"
#include "engine/core/regular_file.hpp"

#include <algorithm>

namespace engine {
namespace {

// Returns a view into the same text, without copying. Including '\r' lets files with CRLF line
// ends parse like the others.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Cuts the first word off the front of `s`: "3.00 click A/B" returns "3.00" and leaves " click
// A/B". After the last word `s` is empty, and a further call returns an empty word.
std::string_view NextWord(std::string_view& s) {
    s = Trim(s);
    const auto end = s.find_first_of(" \t");
    std::string_view word = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view{} : s.substr(end);
    return word;
}

} // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view sourceName,
                                              std::string& error) {
    InputScript script;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the file.
        ++lineNumber;
        // A '#' cuts the line wherever it stands, so an argument cannot contain one.
        if (const auto hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        line = Trim(line);
        if (line.empty()) {
            continue;
        }
        auto fail = [&](const std::string& problem) {
            error = std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + problem;
            return std::nullopt;
        };
        const std::string_view timeWord = NextWord(line);
        const std::optional<double> time = ParseNumber<double>(timeWord);
        if (!time || *time < 0.0) {
            return fail("expected a time in seconds, found '" + std::string(timeWord) + "'");
        }
        const std::string_view kind = NextWord(line);
        // The argument is the whole remainder, not one word, so a UI path or key name may contain
        // spaces.
        const std::string_view rest = Trim(line);
        InputEvent event;
        event.time = *time;
        if (kind == "press" || kind == "release" || kind == "tap") {
            if (!rest.empty()) {
                return fail(std::string("'").append(kind).append("' takes no argument"));
            }
            event.kind = kind == "press"     ? InputEvent::Kind::Press
                         : kind == "release" ? InputEvent::Kind::Release
                                             : InputEvent::Kind::Tap;
        } else if (kind == "click" || kind == "key") {
            if (rest.empty()) {
                return fail(std::string("'").append(kind).append("' needs ") +
                            (kind == "click" ? "a UI path" : "a key name"));
            }
            event.kind = kind == "click" ? InputEvent::Kind::Click : InputEvent::Kind::Key;
            event.argument = std::string(rest);
        } else if (kind.empty()) {
            return fail("missing event after the time");
        } else {
            return fail("unknown event '" + std::string(kind) +
                        "' (expected press, release, tap, click or key)");
        }
        script.events.push_back(std::move(event));
    }
    // Lines may come in any order. The stable sort keeps file order for equal times: a press and
    // then a release, both at 1.0, stay that way round, where swapping them would leave the touch
    // held.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    // Only a regular file is a script: a device (/dev/zero) reads without end, a folder reads as nothing.
    const RegularFile::Contents file = RegularFile::Read(path, kMaxBytes);
    switch (file.status) {
    case RegularFile::Status::Read:
        // Parse copies each argument into its event, so the script does not depend on file.bytes,
        // which ends with this call.
        return Parse(file.bytes, path, error);
    case RegularFile::Status::Missing:
        error = path + ": the input script does not exist";
        break;
    case RegularFile::Status::NotRegular:
        error = path + ": the input script is not a regular file";
        break;
    case RegularFile::Status::TooLarge:
        // The division is whole-number: 4 * 1024 * 1024 bytes prints as 4, and a limit below 1 MiB
        // would print as 0.
        error =
            path + ": the input script is larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MiB";
        break;
    case RegularFile::Status::Failed:
        error = path + ": cannot read the input script (" + file.problem + ")";
        break;
    }
    return std::nullopt;
}

} // namespace engine
