#pragma once
// An audio mixer: a tree of groups under "Master", each with a volume in decibels that scales everything
// routed into it and into its child groups, and parameters exposed by name that set a group's volume.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string_view name, AudioMixerGroup* parent);
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& name() const { return name_; }
    // "Master/Music".
    const std::string& path() const { return path_; }

    float volumeDecibels() const { return volumeDb_; }
    void SetVolumeDecibels(float db);
    // The linear gain of everything routed here: this group's and its ancestors' volumes multiplied.
    float EffectiveGain() const;

private:
    std::string name_;
    std::string path_;
    AudioMixerGroup* parent_;
    float volumeDb_ = 0.0f;
};

class AudioMixer {
public:
    // The quietest and loudest group volumes. At the quietest a group is silent.
    static constexpr float kSilentDecibels = -80.0f;
    static constexpr float kLoudestDecibels = 20.0f;
    // A level in decibels as a linear gain: 0 dB is 1, -80 dB and below are 0.
    static float DecibelsToGain(float db);

    explicit AudioMixer(std::string_view name);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return name_; }
    AudioMixerGroup& master() { return *groups_.front(); }
    AudioMixerGroup& AddGroup(std::string_view name, AudioMixerGroup& parent);

    // The groups whose path starts with `subPath` ("Master" matches "Master" and "Master/Music"), in the
    // order they were added.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;

    // Exposes the volume of `group` as the parameter `parameter`, in decibels.
    void ExposeVolume(std::string_view parameter, AudioMixerGroup& group);
    // Sets or reads an exposed parameter; false for a name that is not exposed. Volumes are held within
    // -80 to 20 dB.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;

private:
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
    };
    const Exposed* FindExposed(std::string_view parameter) const;

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Exposed> exposed_;
};

} // namespace engine
