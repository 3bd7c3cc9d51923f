#include "game/scenes/splash_scene.hpp"

#include "engine/core/world.hpp"

namespace game {

void BuildSplashScene(engine::World& world) {
    // The persistent managers are added here as they are built.
    (void)world;
}

} // namespace game
