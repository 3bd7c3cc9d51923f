#pragma once
// A scene made from a level file: its preparation parses the file (on the scene loader's worker thread
// during a background load), its build creates the level's objects on the main thread and then calls
// `extraBuild` for what the level file does not hold (the player, the camera, the interface). A level
// file that fails to parse, or that the game's check refuses, fails the load with its error line; the
// current scene stays.
//
//   world.RegisterScene(LevelSceneDefinition("Level11", "levels/Level11.tmx", kinds, BuildLevelExtras));

#include "engine/core/scene.hpp"
#include "engine/tilemap/object_kind_registry.hpp"
#include "engine/tilemap/tiled_map.hpp"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class World;

using LevelExtraBuild = std::function<void(World&, const TiledMap&)>;
// What a game asks of a parsed level file beyond its form: an empty text when the map is fit to play,
// else the error line (naming the file) that fails the load. Runs where the file is parsed.
using LevelCheck = std::function<std::string(const TiledMap&)>;

// `levelPath` is relative to the content folders (see Content::Find).
SceneDefinition LevelSceneDefinition(std::string sceneName, std::string levelPath,
                                     std::shared_ptr<const ObjectKindRegistry> kinds,
                                     LevelExtraBuild extraBuild = {}, LevelCheck check = {});

// The error line for a level file that none of the content folders holds: the file and the folders.
std::string MissingLevelMessage(const std::string& levelPath);

} // namespace engine
