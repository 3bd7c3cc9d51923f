#pragma once

#include <vector>

#include "song.hpp"

namespace sound {

// The six music loops: menu, tutorial and one per season.
std::vector<Song> songs();

} // namespace sound
