/*
 * Builds the audio manager's object: it creates the mixer, fills in the clips while the object is
 * inactive, then activates it. AudioManager::OnCreate depends on that order, since it uses the
 * mixer and hands the coin and foot-step clips to their sources. The other clips are read from the
 * fields when their cue or track starts.
 */
#include "game/audio/audio_manager_content.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"
#include "game/audio/audio_manager.hpp"

namespace game {

AudioManager& AddAudioManager(engine::World& world) {
    engine::Audio& audio = world.Get<engine::Audio>();
    // Names are given without folder or extension: "coin" becomes "audio/coin.wav".
    auto clip = [&audio](const char* name) { return audio.LoadClip(std::string("audio/") + name + ".wav"); };
    // Music tracks are megabytes of samples each: they are streamed from their files, never held whole.
    auto music = [&audio](const char* name) {
        return audio.StreamClip(std::string("audio/") + name + ".wav");
    };

    engine::AudioMixer& mixer = audio.CreateMixer("GameMixer");
    // The manager's sound switch sets this parameter by name, so "volume" must match the string
    // used there.
    mixer.ExposeVolume("volume", mixer.master());

    // Set up once its clips and mixer are in place, also when made outside a scene's building.
    engine::SceneObject& object = world.CreateObject("AudioManager");
    object.SetActive(false);
    AudioManager& manager = object.AddBehaviour<AudioManager>();
    manager.mainLoop = music("music_menu");
    manager.tutorialMusicClip = music("music_tutorial");
    // The order is the act order: PlayLevelMusic(2, ...) plays the third entry, autumn, for act 3.
    manager.levelClips = {music("music_spring"), music("music_summer"), music("music_autumn"),
                          music("music_winter")};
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
    // Must be set before activation, because OnCreate asserts that it is not null.
    manager.aMixer = &mixer;
    object.SetActive(true);
    return manager;
}

} // namespace game
