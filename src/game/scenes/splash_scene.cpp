#include "game/scenes/splash_scene.hpp"

#include "engine/core/world.hpp"
#include "game/audio/audio_manager_content.hpp"
#include "game/core/game_controller.hpp"

namespace game {

void BuildSplashScene(engine::World& world) {
    // The persistent managers are added here as they are built.
    world.CreateObject("GameController").AddBehaviour<GameController>();
    AddAudioManager(world);
}

} // namespace game
