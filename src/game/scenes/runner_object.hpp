#pragma once
// The runner as the level scenes hold it: its collider, controller, state machine, animation, particles.

#include "engine/core/math.hpp"
#include "game/physics/layers.hpp"

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace game {

// A runner standing with its feet at `feet`, not yet initialised (the level starts it).
engine::SceneObject& BuildRunner(engine::World& world, engine::Vector3 feet);

} // namespace game
