/*
 * Keeps group volumes in decibels and turns them into linear gain only when asked. A group's gain
 * is found by walking its parent pointers up to the root, so a change to a parent takes effect at
 * the next query with nothing to update below it. The mixer holds its groups through unique_ptr,
 * so the raw pointers kept by child groups and exposed parameters stay valid as the list grows.
 */
#include "engine/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string_view name, AudioMixerGroup* parent)
    : name_(name), path_(parent != nullptr ? parent->path() + "/" + std::string(name) : std::string(name)),
      parent_(parent) {}

void AudioMixerGroup::SetVolumeDecibels(float db) {
    volumeDb_ = std::clamp(db, AudioMixer::kSilentDecibels, AudioMixer::kLoudestDecibels);
}

float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g != nullptr; g = g->parent_) {
        // Decibels add where gains multiply: -6 dB under a -6 dB parent gives about 0.5 x 0.5 =
        // 0.25. One silent ancestor makes the whole product zero.
        gain *= AudioMixer::DecibelsToGain(g->volumeDb_);
    }
    return gain;
}

float AudioMixer::DecibelsToGain(float db) {
    // The formula alone would give 0.0001 at -80 dB, not true silence.
    if (db <= kSilentDecibels) {
        return 0.0f;
    }
    return std::pow(10.0f, db / 20.0f);
}

AudioMixer::AudioMixer(std::string_view name) : name_(name) {
    groups_.push_back(std::make_unique<AudioMixerGroup>("Master", nullptr));
}

AudioMixerGroup& AudioMixer::AddGroup(std::string_view name, AudioMixerGroup& parent) {
    groups_.push_back(std::make_unique<AudioMixerGroup>(name, &parent));
    return *groups_.back();
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<AudioMixerGroup*> found;
    for (const auto& g : groups_) {
        const std::string& path = g->path();
        // The size test must come first, as it keeps the index inside the path. The slash test
        // stops partial names: "Master/Mus" does not match "Master/Music", whose next character is
        // 'i'.
        const bool below = path.size() > subPath.size() && path[subPath.size()] == '/';
        if (path.starts_with(subPath) && (path.size() == subPath.size() || below)) {
            found.push_back(g.get());
        }
    }
    return found;
}

void AudioMixer::ExposeVolume(std::string_view parameter, AudioMixerGroup& group) {
    exposed_.push_back({std::string(parameter), &group});
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view parameter) const {
    // If a name was exposed twice, the first entry wins.
    auto it = std::find_if(exposed_.begin(), exposed_.end(),
                           [parameter](const Exposed& e) { return e.name == parameter; });
    return it == exposed_.end() ? nullptr : &*it;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    const Exposed* e = FindExposed(parameter);
    if (e == nullptr) {
        return false;
    }
    e->group->SetVolumeDecibels(value);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    const Exposed* e = FindExposed(parameter);
    if (e == nullptr) {
        return false;
    }
    value = e->group->volumeDecibels();
    return true;
}

} // namespace engine
