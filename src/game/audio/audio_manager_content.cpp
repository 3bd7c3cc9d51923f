#include "game/audio/audio_manager_content.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"
#include "game/audio/audio_manager.hpp"

namespace game {

AudioManager& AddAudioManager(engine::World& world) {
    engine::Audio& audio = world.Get<engine::Audio>();
    auto clip = [&audio](const char* name) { return audio.LoadClip(std::string("audio/") + name + ".wav"); };

    engine::AudioMixer& mixer = audio.CreateMixer("GameMixer");
    mixer.ExposeVolume("volume", mixer.master());

    AudioManager& manager = world.CreateObject("AudioManager").AddBehaviour<AudioManager>();
    manager.mainLoop = clip("music_menu");
    manager.tutorialMusicClip = clip("music_tutorial");
    manager.levelClips = {clip("music_spring"), clip("music_summer"), clip("music_autumn"),
                          clip("music_winter")};
    manager.buttonClickSfx = clip("button_click");
    manager.popUpSfx = clip("pop_up");
    manager.coinSfx = clip("coin");
    manager.swooshSfx = clip("swoosh");
    manager.enemyHitSfx = clip("enemy_hit");
    manager.playerDeadSfx = clip("player_dead");
    manager.jumpSfx = clip("jump");
    manager.footLeftStepSfx = clip("foot_step_left");
    manager.footRightStepSfx = clip("foot_step_right");
    manager.brickHitSfx = clip("brick_hit");
    manager.groundedSfx = clip("grounded");
    manager.specialJumpSfx = clip("special_jump");
    manager.starSfx = clip("star");
    manager.threeStarSfx = clip("three_stars");
    manager.levelEndSfx = clip("level_end");
    manager.coinArrowSfx = clip("coin_arrow");
    manager.aMixer = &mixer;
    return manager;
}

} // namespace game
