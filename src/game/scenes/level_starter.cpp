/*
 * Runs a level's opening as one coroutine: it waits, sets up the runner before the camera, waits
 * again and then asks for the music.
 */
#include "game/scenes/level_starter.hpp"

#include "engine/core/world.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/level/camera_follow.hpp"
#include "game/player/player_input.hpp"

namespace game {

void LevelStarter::Start() {
    StartRoutine(StartLevel());
}

engine::Routine LevelStarter::StartLevel() {
    co_await engine::WaitForSeconds(0.5f);
    world().FindObjectOfType<PlayerInput>()->InitializePlayer();
    world().FindObjectOfType<CameraFollow>()->Initialize();
    co_await engine::WaitForSeconds(0.5f);
    if (AudioManager* audio = world().FindObjectOfType<AudioManager>()) {
        // currentAct counts from 1, so act 1 asks for music index 0.
        audio->PlayLevelMusic(SceneController::currentAct - 1, true);
    }
}

} // namespace game
