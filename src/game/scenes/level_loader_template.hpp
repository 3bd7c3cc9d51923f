#pragma once
// The loading screen shown while a level loads: a panel with the act's title, the act and level numbers
// and a loading bar, kept as an object template whose root carries the LevelLoaderUI.

#include "engine/core/world.hpp"

namespace game {

engine::ObjectTemplate BuildLevelLoaderTemplate(engine::World& world);

} // namespace game
