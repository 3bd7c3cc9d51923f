#pragma once
// A sound clip: PCM samples that audio sources play. Clips loaded from files are read in the background;
// until they are ready they are empty, and a source asked to play one plays nothing.

#include "engine/audio/wav_file.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class AudioClip {
public:
    enum class LoadState : std::uint8_t {
        Loading, // being read; plays nothing yet
        Ready,   // playable
        Failed,  // the file was missing or malformed (an error line said why); plays nothing
    };

    explicit AudioClip(std::string_view name) : name_(name) {}
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    LoadState loadState() const { return state_; }
    bool ready() const { return state_ == LoadState::Ready; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Seconds at pitch 1.
    double length() const { return frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0; }

private:
    friend class Audio;

    void SetPcm(PcmBuffer pcm) {
        frequency_ = pcm.sampleRate;
        channels_ = pcm.channels;
        frames_ = pcm.frames();
        pcm_ = std::move(pcm);
        state_ = LoadState::Ready;
    }

    std::string name_;
    LoadState state_ = LoadState::Loading;
    int frequency_ = 0;
    int channels_ = 0;
    int frames_ = 0;
    PcmBuffer pcm_;           // kept until the samples are handed to the sound device
    unsigned int buffer_ = 0; // the device's buffer; 0 while there is none
};

} // namespace engine
