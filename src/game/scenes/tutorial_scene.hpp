#pragma once
// "TutorialScene": content/levels/TutorialScene.tmx (ground, one-way platforms, bricks, a small obstacle,
// coins, a tutorial walker and the seven tutorial points, each with its instruction's language key), plus
// what the tutorial holds beside it: the tutorial runner, the follow camera, the spring backdrop, the
// tutorial's tile-map behaviour, and the interface: the back button, the pop-up and touch-icon templates
// and the tutorial manager that runs the script.

#include "engine/core/scene.hpp"

#include <memory>
#include <string>

#include "engine/core/math.hpp"

namespace engine {
class ObjectKindRegistry;
class SceneObject;
class World;
struct TiledMap;
} // namespace engine

namespace game {

class TutorialManager;

// The tutorial's runner: the level runner's body with the tutorial's input, and no dust. It sets itself
// up at once and stands still until the tutorial starts it.
engine::SceneObject& BuildTutorialRunner(engine::World& world, engine::Vector3 feet);
// Makes `object` the level's walker with the tutorial's walk: it stands still while the runner does and
// turns only when touching. Level files place them as "Enemy".
void BuildTutorialEnemy(engine::SceneObject& object);
// The tutorial's "Canvas": the back button, the parent of the pop-ups and their templates, handed to
// `manager`.
void BuildTutorialInterface(engine::World& world, TutorialManager& manager);

// The kinds of objects the tutorial's level file may place.
std::shared_ptr<const engine::ObjectKindRegistry> TutorialObjectKinds();

// An empty text when `map` holds the tutorial's seven points, each with a key; else the error line.
std::string CheckTutorialPoints(const engine::TiledMap& map);

engine::SceneDefinition TutorialSceneDefinition();

} // namespace game
