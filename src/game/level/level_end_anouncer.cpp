/*
 * Splits the announcement around a one-second wait, looking the audio manager up again afterwards
 * instead of holding a pointer across it.
 */
#include "game/level/level_end_anouncer.hpp"

#include "engine/core/world.hpp"
#include "game/audio/audio_manager.hpp"

namespace game {

void LevelEndAnouncer::OnBecameVisible() {
    StartRoutine(Announce());
}

engine::Routine LevelEndAnouncer::Announce() {
    world().FindObjectOfType<AudioManager>()->StopMusic(1.25f);
    co_await engine::WaitForSeconds(1.0f);
    world().FindObjectOfType<AudioManager>()->PlayLevelEndEffect();
}

} // namespace game
