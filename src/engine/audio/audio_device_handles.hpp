#pragma once
// The OpenAL handles behind an AudioDevice, shared by audio_device.cpp and the platform's
// audio_device_output.cpp (OpenAL Soft on the desktop, emscripten's OpenAL in a page).

#include "engine/audio/audio_device.hpp"

#include <AL/alc.h>

namespace engine {

struct AudioDevice::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

} // namespace engine
