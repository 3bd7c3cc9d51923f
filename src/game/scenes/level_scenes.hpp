#pragma once
// The sixteen level scenes: each a level file (content/levels/LevelAL.tmx) plus what every level holds
// beside it: the runner, the camera, the backdrop and the level's start.

#include "engine/core/scene.hpp"

#include <memory>
#include <string>

namespace engine {
class ObjectKindRegistry;
}

namespace game {

// The kinds of objects level files may place ("PlayerStart", "Enemy", "LevelEnd", ...).
std::shared_ptr<const engine::ObjectKindRegistry> LevelObjectKinds();

// "Level23" from content/levels/Level23.tmx.
engine::SceneDefinition LevelSceneDefinition(const std::string& sceneName);

} // namespace game
