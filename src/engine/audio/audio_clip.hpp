#pragma once
// A sound clip: PCM samples that audio sources play. Clips loaded from files are read in the background;
// until they are ready they are empty, and a source asked to play one plays nothing.
//
// A streamed clip (Audio::StreamClip, for music) holds no samples at all: once its file's header has been
// read it is ready with its format and length known, and every voice that plays it on a sound device
// reads the file a stretch at a time as it plays (AudioStream). Without a device it is never read.

#include "engine/audio/wav_file.hpp"

#include <cstdint>
#include <filesystem>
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
    // Played from its file as it sounds rather than held whole.
    bool streamed() const { return streamed_; }
    // Seconds at pitch 1.
    double length() const { return frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0; }

private:
    friend class Audio;
    friend class AudioStream;

    void SetPcm(PcmBuffer pcm) {
        frequency_ = pcm.sampleRate;
        channels_ = pcm.channels;
        frames_ = pcm.frames();
        pcm_ = std::move(pcm);
        state_ = LoadState::Ready;
    }
    void SetStream(std::filesystem::path file, const WavLayout& layout) {
        frequency_ = layout.sampleRate;
        channels_ = layout.channels;
        frames_ = layout.frames;
        file_ = std::move(file);
        layout_ = layout;
        streamed_ = true;
        state_ = LoadState::Ready;
    }

    std::string name_;
    LoadState state_ = LoadState::Loading;
    int frequency_ = 0;
    int channels_ = 0;
    std::int64_t frames_ = 0;
    PcmBuffer pcm_;           // kept until the samples are handed to the sound device
    unsigned int buffer_ = 0; // the device's buffer; 0 while there is none
    bool streamed_ = false;
    std::filesystem::path file_; // a streamed clip's file
    WavLayout layout_;           // and where its samples are
};

} // namespace engine
