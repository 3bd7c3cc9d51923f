#pragma once
// The game's scenes in build order: 0 the splash scene, 1 "MainMenuScene", 2 "TutorialScene", then the
// sixteen level scenes "Level11" ... "Level44".

#include <optional>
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

// The act and level a level scene is named for ("Level23": act 2, level 3); none for any other name.
struct LevelNumber {
    int act = 0;
    int level = 0;
};
std::optional<LevelNumber> LevelOfScene(std::string_view sceneName);

// `--scene NAME`: a level scene name ("Level23") also sets the current act and level.
void PrepareDirectStart(std::string_view sceneName);

} // namespace game
