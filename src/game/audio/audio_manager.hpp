#pragma once
// The one behaviour through which the game makes sound: a music source with its fades, two foot-step
// sources, a ring of coin sources and a ring of effect sources, all routed into the mixer's "Master"
// group, whose exposed "volume" is the game's sound switch. Other behaviours find it by type and call
// one cue or music operation; it sits on a persistent object of the splash scene.

#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"

#include <cstdint>
#include <vector>

namespace engine {
class AudioClip;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
} // namespace engine

namespace game {

class AudioManager : public engine::BehaviourOf<AudioManager> {
public:
    // Set-up, before the first frame: the sources and their settings, the mixer at -80 dB, the object
    // made persistent.
    void OnCreate() override;

    // --- Music and level control ---
    // 0 dB when `soundOn` is above 0, else -80 dB.
    void SoundOnOff(int soundOn);
    void PlayMenuMusic();
    void PlayTutorialMusic();
    // Fades in the music of act `levelIndex` + 1 and sets its looping to `repeat`.
    void PlayLevelMusic(int levelIndex, bool repeat);
    // Fades the music out over `duration` seconds; the track goes on silently.
    void StopMusic(float duration);

    // --- Sound cues ---
    void ButtonClick();
    void PlayPopUpEffect();
    void PlaySwooshEffect();
    void PlayEnemyHit();
    void PlayerDeadEffect();
    void PlayJumpEffect();
    void PlaySpecialJumpEffect();
    void PlayGroundedEffect();
    void PlayBrickHitEffect();
    void PlayThreeStarEffect();
    void PlayCoinArrowEffect();
    // A one-shot on the next effect source: it never changes that source's clip.
    void PlayStarEffect();
    // On the coin sources in turn; dropped while the next one is still playing.
    void PlayCoinEffect();
    // A one-shot at a fifth of full level on the first coin source.
    void PlayLevelEndEffect();
    void PlayerFootStepLeftEffect();
    void PlayerFootStepRightEffect();

private:
    // Fade-in: `aSource` restarts `targetClip` from silence and ramps up to `targetVol` over about 5 s.
    engine::Routine VolumeOne(float targetVol, engine::AudioClip* targetClip, engine::AudioSource* aSource);
    // Fade-out: `targetSource` ramps from its volume down to 0 over `duration` seconds.
    engine::Routine VolumeZero(engine::AudioSource* targetSource, float duration);
    // The effect source for the next effect cue: the current one if idle, else the next one in the ring.
    engine::AudioSource* GetFreeEffectAudioSource();
    // Choose the effect source, remember it, give it the clip and start it.
    void PlayEffect(engine::AudioClip* clip);
    // A source routed into `master`, set to play only when told.
    engine::AudioSource& AddSource(engine::AudioMixerGroup* master, int priority);

    engine::AudioSource* musicSource = nullptr;
    engine::AudioSource* fxSource = nullptr;
    std::vector<engine::AudioSource*> coinSources;
    std::vector<engine::AudioSource*> effectSources;
    engine::AudioSource* footStepSourceLeft = nullptr;
    engine::AudioSource* footStepSourceRight = nullptr;
    std::int32_t coinSourceIndex = 0;
    std::int32_t coinSourceCount = 3;
    std::int32_t effectSourceCount = 3;
    std::int32_t effectSourceIndex = 0;

public:
    // --- Set by the scene content ---
    engine::AudioClip* mainLoop = nullptr;
    engine::AudioClip* tutorialMusicClip = nullptr;
    // One per act: index 0 for act 1 to index 3 for act 4.
    std::vector<engine::AudioClip*> levelClips;
    engine::AudioClip* buttonClickSfx = nullptr;
    engine::AudioClip* popUpSfx = nullptr;
    engine::AudioClip* coinSfx = nullptr;
    engine::AudioClip* swooshSfx = nullptr;
    engine::AudioClip* enemyHitSfx = nullptr;
    engine::AudioClip* playerDeadSfx = nullptr;
    engine::AudioClip* jumpSfx = nullptr;
    engine::AudioClip* footLeftStepSfx = nullptr;
    engine::AudioClip* footRightStepSfx = nullptr;
    engine::AudioClip* brickHitSfx = nullptr;
    engine::AudioClip* groundedSfx = nullptr;
    engine::AudioClip* specialJumpSfx = nullptr;
    engine::AudioClip* starSfx = nullptr;
    engine::AudioClip* threeStarSfx = nullptr;
    engine::AudioClip* levelEndSfx = nullptr;
    engine::AudioClip* coinArrowSfx = nullptr;
    // Must have a group "Master" and an exposed parameter "volume" in decibels.
    engine::AudioMixer* aMixer = nullptr;

private:
    float levelMusicVolume = 0.3f;
    float tutorialVolume = 0.2f;
    float menuVolume = 0.15f;
};

} // namespace game
