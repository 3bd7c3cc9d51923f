/*
 * Keeps one entry for each open SDL controller and, beside it, a list of the instance ids whose A
 * is down. The constructor starts the subsystem; Open and Close then follow the plug-in and
 * pull-out events. Close also drops the pad from the holding list, so a pad that is gone cannot
 * keep the touch down.
 */
#include "engine/input/game_pads.hpp"

#include "engine/core/content.hpp"
#include "engine/core/log.hpp"

#include <SDL.h>

#include <algorithm>

namespace engine {

GamePads::GamePads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error(std::string("Game controllers cannot be used: ") + SDL_GetError());
        return;
    }
    // Set only after a successful start: SDL counts the starts of a subsystem, and the destructor
    // must give back just the one made here.
    started_ = true;
    if (const auto mappings = Content::Find("gamecontrollerdb.txt")) {
        AddMappings(*mappings);
    }
}

GamePads::~GamePads() {
    for (const Pad& pad : open_) {
        SDL_GameControllerClose(pad.controller);
    }
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

int GamePads::AddMappings(const std::filesystem::path& file) {
    const int added = SDL_GameControllerAddMappingsFromFile(file.c_str());
    if (added < 0) {
        Log::Error(file.string() + ": game controller mappings cannot be read: " + SDL_GetError());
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
    // The device index serves only for opening and can shift as pads come and go. The instance id
    // stays with the pad while it is plugged in, and later events carry it.
    const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL may announce a pad that is already open (plugged in before the subsystem's first events).
    if (std::any_of(open_.begin(), open_.end(), [&](const Pad& p) { return p.instance == instance; })) {
        // SDL counts the opens of a controller, so this gives back the extra one and the pointer
        // in open_ stays valid.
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
    SDL_GameControllerClose(pad->controller);
    open_.erase(pad);
    SetHolding(instance, false);
    Log::Info("Game controller pulled out");
    return true;
}

// An id is listed at most once, so a repeated down needs a single up, and an up without a down
// changes nothing.
void GamePads::SetHolding(std::int32_t instance, bool down) {
    const auto at = std::find(holding_.begin(), holding_.end(), instance);
    if (down && at == holding_.end()) {
        holding_.push_back(instance);
    } else if (!down && at != holding_.end()) {
        holding_.erase(at);
    }
}

} // namespace engine
