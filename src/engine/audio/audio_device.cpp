/*
 * Keeps an OpenAL context and its device together from creation to teardown; MakeCurrent has to
 * come before OpenAL calls meant for this device.
 */
#include "engine/audio/audio_device.hpp"

#include "engine/audio/audio_device_handles.hpp"

#include <AL/al.h>

namespace engine {

AudioDevice::AudioDevice(std::unique_ptr<Handles> handles, std::string name, bool loopback, int sampleRate)
    : handles_(std::move(handles)), name_(std::move(name)), loopback_(loopback), sampleRate_(sampleRate) {}

std::unique_ptr<AudioDevice::Handles> AudioDevice::Handles::Adopt(ALCdevice* device,
                                                                  const ALCint* attributes) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<Handles>(Handles{device, context});
}

AudioDevice::~AudioDevice() {
    // OpenAL does not allow a current context to be destroyed, so it is released first; another
    // device's context stays current. The device closes last, once its context is gone.
    if (alcGetCurrentContext() == handles_->context) {
        alcMakeContextCurrent(nullptr);
    }
    alcDestroyContext(handles_->context);
    alcCloseDevice(handles_->device);
}

void AudioDevice::MakeCurrent() {
    // Skips the switch and the setting when the context is already current.
    if (alcGetCurrentContext() != handles_->context) {
        alcMakeContextCurrent(handles_->context);
        // The context's shared settings: sources are not placed in space, so distance never changes a
        // level.
        alDistanceModel(AL_NONE);
    }
}

} // namespace engine
