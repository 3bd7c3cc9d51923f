#pragma once
// The runner as the level scenes hold it: its collider, controller, state machine, animation, particles.

#include "engine/core/math.hpp"

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace game {

// Physics layers of the scene content.
namespace layers {
constexpr int kRunner = 8;
constexpr int kGround = 9;
constexpr int kEnemy = 10;
constexpr int kCoin = 11;
constexpr int kSensor = 12;
constexpr int kOneWay = 14;
constexpr int kBouncer = 15;
} // namespace layers

// A runner standing with its feet at `feet`, not yet initialised (the level starts it).
engine::SceneObject& BuildRunner(engine::World& world, engine::Vector3 feet);

} // namespace game
