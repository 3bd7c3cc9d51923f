/*
 * Schedules its object's removal once, from Start, with destroyTime as delay.
 */
#include "game/level/destroy_in_time.hpp"

#include "engine/core/world.hpp"

namespace game {

void DestroyInTime::Start() {
    world().Destroy(sceneObject(), destroyTime);
}

} // namespace game
