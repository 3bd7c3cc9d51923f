/*
 * Holds a source's settings and forwards its playback calls to the Audio subsystem, which does the
 * sounding. OnCreate must run first: it fetches the subsystem and a voice, and until then setters
 * just store values and playback calls do nothing. Release gives both back.
 */
#include "engine/audio/audio_source.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"

#include <algorithm>

namespace engine {

// The subsystem pointer and voice index are left at their defaults, so the copy gets its own voice
// in OnCreate and never releases the original's.
AudioSource::AudioSource(const AudioSource& o)
    : BehaviourOf<AudioSource>(o), clip_(o.clip_), group_(o.group_), volume_(o.volume_), pitch_(o.pitch_),
      priority_(o.priority_), loop_(o.loop_), playOnAwake_(o.playOnAwake_) {}

AudioSource::~AudioSource() {
    Release();
}

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == clip_) {
        return;
    }
    // Only the clip's own voice is stopped; one-shots already sounding play on.
    if (audio_ != nullptr) {
        audio_->StopVoice(voice_);
    }
    clip_ = clip;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (audio_ != nullptr) {
        // Passed on at once so that a clip already playing follows the change too.
        audio_->SetVoiceLoop(voice_, loop);
    }
}

void AudioSource::SetPriority(int priority) {
    priority_ = std::clamp(priority, 0, kLeastImportant);
}

void AudioSource::Play() {
    if (audio_ == nullptr || !isActiveAndEnabled()) {
        return;
    }
    audio_->PlayVoice(voice_, clip_, loop_);
}

void AudioSource::Stop() {
    if (audio_ == nullptr) {
        return;
    }
    audio_->StopVoice(voice_);
    audio_->StopOneShots(*this);
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    if (audio_ == nullptr || clip == nullptr || !isActiveAndEnabled()) {
        return;
    }
    audio_->PlayOneShot(*this, *clip, volumeScale);
}

bool AudioSource::isPlaying() const {
    return isClipPlaying() || (audio_ != nullptr && audio_->OneShotsPlaying(*this));
}

bool AudioSource::isClipPlaying() const {
    return audio_ != nullptr && audio_->VoicePlaying(voice_);
}

void AudioSource::OnCreate() {
    audio_ = &world().Get<Audio>();
    voice_ = audio_->AddSourceVoice(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake_) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Release();
}

void AudioSource::Release() {
    // Reached from both OnDestroy and the destructor; clearing the pointer makes the second call
    // do nothing, so the voice is given back once.
    if (audio_ != nullptr) {
        audio_->RemoveSource(*this, voice_);
        audio_ = nullptr;
        voice_ = -1;
    }
}

} // namespace engine
