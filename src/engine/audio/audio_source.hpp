#pragma once
// An audio source: plays sound clips for its scene object. It plays its own clip from the start (cutting
// itself off when played again), loops it if asked, and mixes one-shots over it without changing or
// cutting its clip. Its volume, pitch and output group apply to everything it plays.

#include "engine/core/behaviour.hpp"

namespace engine {

class Audio;
class AudioClip;
class AudioMixerGroup;

class AudioSource : public BehaviourOf<AudioSource> {
public:
    // Priorities run from 0 (most important) to 256; when one-shot voices run short, the least important
    // sound gives its voice up first.
    static constexpr int kDefaultPriority = 128;
    static constexpr int kLeastImportant = 256;

    AudioSource() = default;
    // A copy (of an object template) has the settings, never the sound being played.
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    AudioClip* clip() const { return clip_; }
    // Another clip stops what the source's own clip was playing.
    void SetClip(AudioClip* clip);
    // 0 to 1; values outside are held at the nearest end.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // A playback speed factor: 0.5 sounds an octave lower and twice as long.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    int priority() const { return priority_; }
    void SetPriority(int priority);
    // Whether the clip starts when the source is enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    // The mixer group everything from this source goes through; none: straight to the output.
    AudioMixerGroup* outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { group_ = group; }

    // Starts the clip from the beginning; a missing or not yet loaded clip plays nothing. Does nothing
    // while the source is not active and enabled.
    void Play();
    // Stops the clip and the one-shots.
    void Stop();
    // Mixes `clip` once over whatever the source plays, at the source's volume times `volumeScale`.
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
    // True while the clip or one of the one-shots is sounding. Without a sound device this follows the
    // clips' lengths on the real (unscaled) frame time.
    bool isPlaying() const;
    // True while the source's own clip is sounding, whatever one-shots are mixed over it: what a ring of
    // sources asks before it gives a source a new clip, since a one-shot is never cut off by Play.
    bool isClipPlaying() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Audio;
    void Release();

    Audio* audio_ = nullptr;
    int voice_ = -1; // the voice of the source's own clip
    AudioClip* clip_ = nullptr;
    AudioMixerGroup* group_ = nullptr;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    int priority_ = kDefaultPriority;
    bool loop_ = false;
    bool playOnAwake_ = true;
};

} // namespace engine
