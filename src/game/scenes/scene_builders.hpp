#pragma once
// What each scene holds: the definition (file reading and object creation) for a scene by name.

#include "engine/core/scene.hpp"

#include <string>

namespace game {

engine::SceneDefinition SceneDefinitionFor(const std::string& name);

} // namespace game
