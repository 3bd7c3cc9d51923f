#pragma once
// --autoplay: the level solver plays the runner. Each level scene that loads is played with its shipped
// solution (content/levels/solutions/LevelNN.input, found ahead of time by tools/level_solver), timed
// from the moment the level loads, so that it plays the same frames whether the level was started with
// --scene or reached through the menus; the events of an --input script (menu clicks) keep their times.

#include "engine/input/input_script.hpp"

#include <filesystem>

namespace engine {
class World;
}

namespace app {

// Listens for level loads in `world` from now on; `script` is the run's own input script.
void StartAutoplay(engine::World& world, const std::filesystem::path& contentDir, engine::InputScript script);

} // namespace app
