#include "game/audio/audio_manager.hpp"

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"

#include <cassert>

namespace game {
namespace {

constexpr float kFootStepVolume = 0.05f;
constexpr float kRightFootStepPitch = 0.95f;
constexpr float kEffectVolume = 0.5f;
constexpr float kLevelEndScale = 0.2f;
// Mixer levels of the sound switch, in decibels.
constexpr float kSoundOn = 0.0f;
constexpr float kSoundOff = -80.0f;
// The fade-in ramps over this many seconds at a steady frame rate.
constexpr float kFadeInSeconds = 5.0f;

} // namespace

// ---------------------------------------------------------------- set-up

void AudioManager::OnCreate() {
    assert(aMixer != nullptr && "the audio manager needs its mixer");
    engine::AudioMixerGroup* master = aMixer->FindMatchingGroups("Master")[0];

    musicSource = &AddSource(master, 1);
    musicSource->SetLoop(true);

    footStepSourceLeft = &AddSource(master, 5);
    footStepSourceLeft->SetVolume(kFootStepVolume);
    footStepSourceLeft->SetClip(footLeftStepSfx);

    footStepSourceRight = &AddSource(master, 5);
    footStepSourceRight->SetVolume(kFootStepVolume);
    footStepSourceRight->SetClip(footRightStepSfx);
    footStepSourceRight->SetPitch(kRightFootStepPitch);

    coinSources.assign(static_cast<std::size_t>(coinSourceCount), nullptr);
    effectSources.assign(static_cast<std::size_t>(effectSourceCount), nullptr);

    // Silent until the saved sound setting is applied.
    aMixer->SetFloat("volume", kSoundOff);

    for (engine::AudioSource*& source : coinSources) {
        source = &AddSource(master, 2);
        source->SetClip(coinSfx);
    }
    for (engine::AudioSource*& source : effectSources) {
        source = &AddSource(master, 3);
        source->SetVolume(kEffectVolume);
    }

    world().MakePersistent(sceneObject());
}

engine::AudioSource& AudioManager::AddSource(engine::AudioMixerGroup* master, int priority) {
    engine::AudioSource& source = sceneObject().AddBehaviour<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetLoop(false);
    source.SetOutputAudioMixerGroup(master);
    source.SetPriority(priority);
    return source;
}

// ---------------------------------------------------------------- music and level control

void AudioManager::SoundOnOff(int soundOn) {
    aMixer->SetFloat("volume", soundOn > 0 ? kSoundOn : kSoundOff);
}

void AudioManager::PlayMenuMusic() {
    StopAllRoutines();
    StartRoutine(VolumeOne(menuVolume, mainLoop, musicSource));
}

void AudioManager::PlayTutorialMusic() {
    StopAllRoutines();
    StartRoutine(VolumeOne(tutorialVolume, tutorialMusicClip, musicSource));
}

void AudioManager::PlayLevelMusic(int levelIndex, bool repeat) {
    assert(levelIndex >= 0 && levelIndex < static_cast<int>(levelClips.size()));
    StopAllRoutines();
    StartRoutine(VolumeOne(levelMusicVolume, levelClips[static_cast<std::size_t>(levelIndex)], musicSource));
    musicSource->SetLoop(repeat);
}

void AudioManager::StopMusic(float duration) {
    StopAllRoutines();
    StartRoutine(VolumeZero(musicSource, duration));
}

engine::Routine AudioManager::VolumeOne(float targetVol, engine::AudioClip* targetClip,
                                        engine::AudioSource* aSource) {
    // The previous track goes on at its volume for this frame.
    co_await engine::NextFrame();
    aSource->SetVolume(0.0f);
    aSource->SetClip(targetClip);
    aSource->Play();
    float volume = aSource->volume();
    // A stopped clock gives no frame time to ramp by (the step would be 0 and the ramp endless): wait
    // until time moves, and take the step from that frame.
    while (time().deltaTime <= 0.0f) {
        co_await engine::NextFrame();
    }
    const float step = targetVol / (kFadeInSeconds / time().deltaTime);
    while (volume < targetVol) {
        // A frame of stopped game time (a paused game) holds the fade where it is.
        if (time().deltaTime > 0.0f) {
            volume += step;
            aSource->SetVolume(volume);
        }
        co_await engine::NextFrame();
    }
    aSource->SetVolume(targetVol);
}

engine::Routine AudioManager::VolumeZero(engine::AudioSource* targetSource, float duration) {
    co_await engine::NextFrame();
    float volume = targetSource->volume();
    // As in the fade-in: no ramp on a stopped clock.
    while (time().deltaTime <= 0.0f) {
        co_await engine::NextFrame();
    }
    const float step = volume / (duration / time().deltaTime);
    while (volume > 0.0f) {
        if (time().deltaTime > 0.0f) {
            volume -= step;
            // The source holds its volume within 0 to 1: a last step below 0 sounds as silence.
            targetSource->SetVolume(volume);
        }
        co_await engine::NextFrame();
    }
    // The track is not stopped: it plays on silently until the next music start replaces it.
    targetSource->SetVolume(0.0f);
}

// ---------------------------------------------------------------- sound cues

// The rings ask whether a source's own clip plays: a star or level-end one-shot mixed over a source does
// not make it busy, since playing a clip there never cuts the one-shot off.
engine::AudioSource* AudioManager::GetFreeEffectAudioSource() {
    if (!effectSources[static_cast<std::size_t>(effectSourceIndex)]->isClipPlaying()) {
        return effectSources[static_cast<std::size_t>(effectSourceIndex)];
    }
    ++effectSourceIndex;
    if (effectSourceIndex >= effectSourceCount) {
        effectSourceIndex = 0;
    }
    return effectSources[static_cast<std::size_t>(effectSourceIndex)];
}

void AudioManager::PlayEffect(engine::AudioClip* clip) {
    fxSource = GetFreeEffectAudioSource();
    fxSource->SetClip(clip);
    fxSource->Play();
}

void AudioManager::ButtonClick() {
    PlayEffect(buttonClickSfx);
}
void AudioManager::PlayPopUpEffect() {
    PlayEffect(popUpSfx);
}
void AudioManager::PlaySwooshEffect() {
    PlayEffect(swooshSfx);
}
void AudioManager::PlayEnemyHit() {
    PlayEffect(enemyHitSfx);
}
void AudioManager::PlayerDeadEffect() {
    PlayEffect(playerDeadSfx);
}
void AudioManager::PlayJumpEffect() {
    PlayEffect(jumpSfx);
}
void AudioManager::PlaySpecialJumpEffect() {
    PlayEffect(specialJumpSfx);
}
void AudioManager::PlayGroundedEffect() {
    PlayEffect(groundedSfx);
}
void AudioManager::PlayBrickHitEffect() {
    PlayEffect(brickHitSfx);
}
void AudioManager::PlayThreeStarEffect() {
    PlayEffect(threeStarSfx);
}
void AudioManager::PlayCoinArrowEffect() {
    PlayEffect(coinArrowSfx);
}

void AudioManager::PlayStarEffect() {
    fxSource = GetFreeEffectAudioSource();
    fxSource->PlayOneShot(starSfx, 1.0f);
}

void AudioManager::PlayCoinEffect() {
    engine::AudioSource* source = coinSources[static_cast<std::size_t>(coinSourceIndex)];
    if (source->isClipPlaying()) {
        return; // at most coinSourceCount coin sounds at once: this cue is dropped
    }
    source->Play();
    ++coinSourceIndex;
    if (coinSourceIndex >= coinSourceCount) {
        coinSourceIndex = 0;
    }
}

void AudioManager::PlayLevelEndEffect() {
    coinSources[0]->PlayOneShot(levelEndSfx, kLevelEndScale);
}

void AudioManager::PlayerFootStepLeftEffect() {
    footStepSourceLeft->Play();
}

void AudioManager::PlayerFootStepRightEffect() {
    footStepSourceRight->Play();
}

} // namespace game
