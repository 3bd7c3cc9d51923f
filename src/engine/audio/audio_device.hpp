#pragma once
// An OpenAL Soft device with its context: the system's default output, or a loopback device that mixes
// only when asked to (tests measure levels and pitch on its samples). The OpenAL types stay in the source.

#include <memory>
#include <string>

namespace engine {

class AudioDevice {
public:
    // Keeps the libraries' own diagnostics off stderr, so that a machine without sound says so in one
    // line of ours. Call on the main thread before the first device is opened.
    static void QuietLibraryDiagnostics();
    // The default output device, or null when there is none. Safe to call on a worker thread. Its output
    // limiter is on: when many sounds overlap, the level is brought down briefly instead of clipping.
    static std::unique_ptr<AudioDevice> OpenDefault();
    // A loopback device rendering mono 32-bit float samples at `sampleRate`, or null. Without the limiter
    // levels come out exactly as mixed; with it, as the default device would play them.
    static std::unique_ptr<AudioDevice> OpenLoopback(int sampleRate, bool limiter);

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // Makes this device's context the one OpenAL calls act on.
    void MakeCurrent();
    const std::string& name() const { return name_; }
    bool loopback() const { return loopback_; }
    int sampleRate() const { return sampleRate_; }
    // Mixes `frames` samples of a loopback device into `out`.
    void Render(float* out, int frames);

private:
    struct Handles;
    AudioDevice(std::unique_ptr<Handles> handles, std::string name, bool loopback, int sampleRate);

    std::unique_ptr<Handles> handles_;
    std::string name_;
    bool loopback_;
    int sampleRate_;
};

} // namespace engine
