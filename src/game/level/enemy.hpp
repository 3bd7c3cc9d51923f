#pragma once
// What kind of enemy an object is, and its death.

#include "engine/core/behaviour.hpp"

#include <cstdint>

namespace engine {
class Animator;
}

namespace game {

class Enemy : public engine::BehaviourOf<Enemy> {
public:
    // 0: a walker the runner can stomp (it has an EnemyMovement); anything else kills a runner landing on it.
    std::int32_t enemyType = 0;

private:
    engine::Animator* animator = nullptr;

public:
    void OnCreate() override;
    // The runner stomped it: it plays "Dead", stops, and is gone a second later.
    void EnemyDead();
};

} // namespace game
