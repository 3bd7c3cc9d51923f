// The desktop's AudioDevice output: OpenAL Soft, with its output limiter and its loopback device.
#include "engine/audio/audio_device.hpp"

#include "engine/audio/audio_device_handles.hpp"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

#include <cstdlib>

namespace engine {

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void AudioDevice::QuietLibraryDiagnostics() {
    // OpenAL Soft prints its errors unless told otherwise; a user who wants them can still set this.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // ALSA prints through its own handler when OpenAL probes a machine without a sound card.
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
            set(&IgnoreAlsaError);
        }
        // The library stays loaded: OpenAL uses the same instance.
    }
}

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        return nullptr;
    }
    const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    auto handles = Handles::Adopt(device, attributes);
    if (!handles) {
        return nullptr;
    }
    ALCint frequency = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return std::unique_ptr<AudioDevice>(
        new AudioDevice(std::move(handles), name != nullptr ? name : "default", false, frequency));
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int sampleRate, bool limiter) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
        return nullptr;
    }
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (device == nullptr) {
        return nullptr;
    }
    if (alcIsRenderFormatSupportedSOFT(device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT) == ALC_FALSE) {
        alcCloseDevice(device);
        return nullptr;
    }
    // Plain mixing: no head-related filtering, so levels come out as they went in.
    // clang-format off
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT,
        ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
        ALC_FREQUENCY, sampleRate,
        ALC_HRTF_SOFT, ALC_FALSE,
        ALC_OUTPUT_LIMITER_SOFT, limiter ? ALC_TRUE : ALC_FALSE,
        0};
    // clang-format on
    auto handles = Handles::Adopt(device, attributes);
    if (!handles) {
        return nullptr;
    }
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(handles), "loopback", true, sampleRate));
}

void AudioDevice::Render(float* out, int frames) {
    alcRenderSamplesSOFT(handles_->device, out, frames);
}

} // namespace engine
