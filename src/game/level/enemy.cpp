#include "game/level/enemy.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "game/level/enemy_movement.hpp"

namespace game {

void Enemy::OnCreate() {
    animator = sceneObject().GetBehaviour<engine::Animator>();
}

void Enemy::EnemyDead() {
    animator->Play("Dead");
    if (enemyType == 0) {
        sceneObject().GetBehaviour<EnemyMovement>()->StopMovement();
    }
    // The collider stays in place while the dying animation plays.
    world().Destroy(sceneObject(), 1.0f);
}

} // namespace game
