/*
 * Keeps the set of open SDL game controllers and the mappings SDL uses to read them. The
 * constructor starts SDL's controller subsystem and then loads the mapping database if the content
 * has one; the destructor undoes this in reverse. Mapping text goes line by line through the
 * helpers below, which drop lines for other platforms before SDL sees them. Open and Close keep
 * the list of pads keyed by SDL's instance id, and Close also clears the pad's entry in the
 * holding list.
 */
#include "engine/input/game_pads.hpp"

#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/regular_file.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace engine {
namespace {

// The carriage return is in the set so that lines ending in CRLF come out clean. A blank line
// gives an empty view.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    // With "  ab " first is 2 and the last kept character is at 3, so the length is 3 - 2 + 1 = 2.
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The platform a mapping line is for: a mapping database holds mappings for many systems, each marked
// "platform:<name>,"; SDL reads only those for its own. Nothing, with `problem` set, for a line without.
std::optional<std::string> PlatformOf(const std::string& line, std::string& problem) {
    constexpr std::string_view kField = "platform:";
    const std::size_t field = line.find(kField);
    if (field == std::string::npos) {
        problem = "it names no platform";
        return std::nullopt;
    }
    const std::size_t start = field + kField.size();
    // For "a:b0,platform:Linux," the search starts after the colon and stops at the final comma,
    // giving "Linux".
    const std::size_t end = line.find(',', start);
    if (end == std::string::npos) {
        problem = "its platform is not followed by a comma";
        return std::nullopt;
    }
    return line.substr(start, end - start);
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char can hold, hence the
               // casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

GamePads::GamePads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error(std::string("Game controllers cannot be used: ") + SDL_GetError());
        return;
    }
    // Set only after SDL started, so that the destructor quits the subsystem only if this object's
    // start succeeded.
    started_ = true;
    if (const auto mappings = Content::Find("gamecontrollerdb.txt")) {
        AddMappings(*mappings);
    }
}

GamePads::~GamePads() {
    // The controllers are closed while their subsystem is still running.
    for (const Pad& pad : open_) {
        SDL_GameControllerClose(pad.controller);
    }
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// Returns the number of mappings taken, which may be 0, or -1 when the file cannot be read.
int GamePads::AddMappings(const std::filesystem::path& file) {
    const RegularFile::Contents contents = RegularFile::Read(file, kMaxMappingBytes);
    if (contents.status == RegularFile::Status::Read) {
        return AddMappingText(contents.bytes, file.string());
    }
    Log::Error(file.string() + ": game controller mappings cannot be read: " + contents.WhyNotRead());
    return -1;
}

int GamePads::AddMappingText(std::string_view text, std::string_view source) {
    int added = 0;
    int skipped = 0;
    std::string firstSkipped;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string line(Trim(text.substr(0, newline)));
        // A last line without a newline leaves the text empty, which ends the loop.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        // Counted before blank lines and comments are passed over, so the number in the error
        // matches the source.
        ++lineNumber;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::string problem;
        const std::optional<std::string> platform = PlatformOf(line, problem);
        if (platform && !SameName(*platform, SDL_GetPlatform())) {
            continue; // another system's
        }
        // SDL returns 1 for a new mapping, 0 for an updated one and -1 for an error; the first two
        // both count as added.
        if (platform && SDL_GameControllerAddMapping(line.c_str()) >= 0) {
            ++added;
            continue;
        }
        // Only the first bad line is kept in full, with SDL's error read before a later call can
        // replace it. Three bad lines give one log entry ending in "2 more lines were skipped".
        if (skipped++ == 0) {
            firstSkipped = std::string(source) + ":" + std::to_string(lineNumber) +
                           ": not a game controller mapping (" + (platform ? SDL_GetError() : problem) + ")";
        }
    }
    if (skipped > 0) {
        const int more = skipped - 1;
        Log::Error(firstSkipped + (more == 0   ? ""
                                   : more == 1 ? "; 1 more line was skipped"
                                               : "; " + std::to_string(more) + " more lines were skipped"));
    }
    return added;
}

bool GamePads::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return false;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Error(std::string("A game controller cannot be opened: ") + SDL_GetError());
        return false;
    }
    // The device index can shift as devices come and go; the instance id stays the same while the
    // pad is connected.
    const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL may announce a pad that is already open (plugged in before the subsystem's first events).
    if (std::any_of(open_.begin(), open_.end(), [&](const Pad& p) { return p.instance == instance; })) {
        // SDL counts opens of the same device, so this gives back only the extra one and the
        // stored handle stays valid.
        SDL_GameControllerClose(controller);
        return true;
    }
    open_.push_back({instance, controller});
    const char* name = SDL_GameControllerName(controller);
    Log::Info(std::string("Game controller plugged in: ") + (name != nullptr ? name : "unnamed"));
    return true;
}

bool GamePads::Close(std::int32_t instance) {
    const auto pad =
        std::find_if(open_.begin(), open_.end(), [&](const Pad& p) { return p.instance == instance; });
    if (pad == open_.end()) {
        return false;
    }
    // Done before the erase, which invalidates the iterator.
    SDL_GameControllerClose(pad->controller);
    open_.erase(pad);
    SetHolding(instance, false);
    Log::Info("Game controller pulled out");
    return true;
}

// Holds each id at most once: repeating the same state changes nothing.
void GamePads::SetHolding(std::int32_t instance, bool down) {
    const auto at = std::find(holding_.begin(), holding_.end(), instance);
    if (down && at == holding_.end()) {
        holding_.push_back(instance);
    } else if (!down && at != holding_.end()) {
        holding_.erase(at);
    }
}

} // namespace engine
