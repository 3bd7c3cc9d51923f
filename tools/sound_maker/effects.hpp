#pragma once

#include <string_view>
#include <vector>

#include "mix.hpp"

namespace sound {

struct Effect {
    std::string_view name; // file name without ".wav"
    Buffer (*make)();
};

// Every sound effect of the game, each a short finished cue: starts and ends on silence, no DC.
const std::vector<Effect>& effects();

} // namespace sound
