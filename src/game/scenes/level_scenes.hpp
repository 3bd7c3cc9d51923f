#pragma once
// The sixteen level scenes: each a level file (content/levels/LevelAL.tmx) plus what every level holds
// beside it: the runner, the camera, the backdrop, the level manager with the interface, and what
// collects the pick-ups.

#include "engine/core/scene.hpp"

#include <memory>
#include <string>

namespace engine {
class ObjectKindRegistry;
class SceneObject;
class TileMap;
struct TiledMap;
struct TiledTileLayer;
} // namespace engine

namespace game {

// The kinds of objects level files may place ("PlayerStart", "Enemy", "LevelEnd", ...).
std::shared_ptr<const engine::ObjectKindRegistry> LevelObjectKinds();

// Draws a tile layer of a level file (the tutorial's too) in its order. A solid layer goes on left of the
// level's start as its first column, where the rescue bubble's flight back to the first checkpoint
// overshoots.
void AddTileRenderer(engine::SceneObject& object, engine::TileMap& tiles,
                     const engine::TiledTileLayer& layer);

// Makes `object` an enemy standing with its feet at its position: a walker the runner can stomp
// (`enemyType` 0, walking right when `isGoingRight`) or a deadly standing one (any other type), in the
// enemies' layer with its collider, picture, animation and behaviours. Level files place them as "Enemy".
void BuildEnemy(engine::SceneObject& object, int enemyType, bool isGoingRight);

// The checkpoints of a level: the object layer "DeadPositions", at least one, in growing x. An empty
// text when `map` has them, else the error line naming the level file.
std::string CheckDeadPositions(const engine::TiledMap& map);

// "Level23" from content/levels/Level23.tmx; a file without fit checkpoints fails the load.
engine::SceneDefinition LevelSceneDefinition(const std::string& sceneName);

} // namespace game
