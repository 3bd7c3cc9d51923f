#pragma once
// "TutorialScene": content/levels/TutorialScene.tmx (ground, one-way platforms, bricks, a small obstacle,
// coins, a tutorial walker and the seven tutorial points, each with its instruction's language key), plus
// what the tutorial holds beside it: the tutorial runner, the follow camera, the spring backdrop, the
// tutorial's tile-map behaviour, and the interface: the back button, the pop-up and touch-icon templates
// and the tutorial manager that runs the script.

#include "engine/core/scene.hpp"

#include <memory>
#include <string>

namespace engine {
class ObjectKindRegistry;
struct TiledMap;
} // namespace engine

namespace game {

// The kinds of objects the tutorial's level file may place.
std::shared_ptr<const engine::ObjectKindRegistry> TutorialObjectKinds();

// An empty text when `map` holds the tutorial's seven points, each with a key; else the error line.
std::string CheckTutorialPoints(const engine::TiledMap& map);

engine::SceneDefinition TutorialSceneDefinition();

} // namespace game
