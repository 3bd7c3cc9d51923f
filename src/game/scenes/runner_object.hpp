#pragma once
// The runner as the level scenes hold it: its collider, controller, state machine, animation, particles.

#include "engine/core/math.hpp"
#include "game/physics/layers.hpp"

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace game {

// The runner's jump: a held touch rises 3.2 units (over walls three tiles high with room to spare) in
// 0.42 s; a tap rises 1.2 (onto a one-tile step). Quick enough to react on a phone, floaty enough to steer.
inline constexpr float kRunnerMaxJumpHeight = 3.2f;
inline constexpr float kRunnerMinJumpHeight = 1.2f;
inline constexpr float kRunnerTimeToApex = 0.42f;

// What every runner is, the level's and the tutorial's: the "Player" with its collider, its picture and
// animation, and its controller, standing with its feet at `feet`. Its input behaviour comes after.
engine::SceneObject& BuildRunnerBody(engine::World& world, engine::Vector3 feet);
// A runner standing with its feet at `feet`, not yet initialised (the level starts it).
engine::SceneObject& BuildRunner(engine::World& world, engine::Vector3 feet);

} // namespace game
