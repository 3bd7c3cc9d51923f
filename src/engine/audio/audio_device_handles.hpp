#pragma once
// The OpenAL handles behind an AudioDevice, shared by audio_device.cpp and the platform's
// audio_device_output.cpp (OpenAL Soft on the desktop, emscripten's OpenAL in a page).

#include "engine/audio/audio_device.hpp"

#include <AL/alc.h>

#include <memory>

namespace engine {

struct AudioDevice::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;

    // The handles of `device` with a new context on it made with `attributes` (zero-ended, or null for
    // the defaults); none when the context cannot be made, and the device is then closed.
    static std::unique_ptr<Handles> Adopt(ALCdevice* device, const ALCint* attributes);
};

} // namespace engine
