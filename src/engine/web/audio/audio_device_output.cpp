// The web build's AudioDevice output: emscripten's OpenAL plays through the page's Web Audio context. It has
// none of OpenAL Soft's extensions: no output limiter to ask for and no loopback device (a desktop test
// tool), and the library prints nothing to quiet. The browser starts the context suspended until the
// player first touches the page; the page resumes it then.
#include "engine/audio/audio_device.hpp"

#include "engine/audio/audio_device_handles.hpp"

namespace engine {

void AudioDevice::QuietLibraryDiagnostics() {}

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        return nullptr;
    }
    auto handles = Handles::Adopt(device, nullptr);
    if (!handles) {
        return nullptr;
    }
    ALCint frequency = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(handles), "Web Audio", false, frequency));
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int, bool) {
    return nullptr;
}

void AudioDevice::Render(float*, int) {}

} // namespace engine
