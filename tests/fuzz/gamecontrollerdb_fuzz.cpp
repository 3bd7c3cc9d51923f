// Game-controller mapping files (gamecontrollerdb.txt in the content folder), added to SDL's mappings as
// the game adds them when a window opens.

#include "fuzz_target.hpp"

#include "engine/input/game_pads.hpp"

#include <SDL.h>

#include <algorithm>

namespace {

// SDL keeps every mapping it is given; starting its controller support again now and then drops them, so
// that a long run's memory does not grow with every mapping tried.
constexpr int kInputsBetweenRestarts = 1024;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int inputs = 0;
    if (++inputs % kInputsBetweenRestarts == 0) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    const std::string_view text = fuzz::Text(data, size);
    const int added = engine::GamePads::AddMappingText(text, "gamecontrollerdb.txt");
    fuzz::Require(added >= 0 && added <= std::count(text.begin(), text.end(), '\n') + 1);
    return 0;
}
