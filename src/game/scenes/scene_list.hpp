#pragma once
// The game's scenes in build order: 0 the splash scene, 1 "MainMenuScene", 2 "TutorialScene", then the
// sixteen level scenes "Level11" ... "Level44".

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace game {

// Names of the scenes in build order.
const std::vector<std::string>& SceneNames();
void RegisterScenes(engine::World& world);

// `--scene NAME`: a level scene name ("Level23") also sets the current act and level.
void PrepareDirectStart(std::string_view sceneName);

} // namespace game
