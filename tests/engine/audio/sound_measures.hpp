#pragma once
// Clips made in code and measures of rendered samples, for the tests that listen to the loopback device.

#include "engine/audio/wav_file.hpp"
#include "engine/core/world.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace sound_test {

constexpr int kRate = 44100;

// Steps `world` by `dt` until `seconds` of real (unscaled) time have passed since `start`.
inline void StepUntil(engine::World& world, double start, double seconds, float dt) {
    while (world.time().unscaledTime - start < seconds - 1e-6) {
        world.Step(dt);
    }
}

// A sine tone at `amplitude` (of full scale), mono 16-bit.
inline engine::PcmBuffer Sine(double frequency, double seconds, double amplitude = 0.5, int rate = kRate) {
    engine::PcmBuffer pcm;
    pcm.sampleRate = rate;
    pcm.channels = 1;
    pcm.samples.resize(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        const double s =
            amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate);
        pcm.samples[i] = static_cast<std::int16_t>(std::lround(s * 32767.0));
    }
    return pcm;
}

// The samples from `from` to `to` seconds of a mono capture.
inline std::span<const float> Window(const std::vector<float>& captured, double from, double to,
                                     int rate = kRate) {
    const auto begin = std::min(captured.size(), static_cast<std::size_t>(from * rate));
    const auto end = std::clamp(static_cast<std::size_t>(to * rate), begin, captured.size());
    return std::span<const float>(captured).subspan(begin, end - begin);
}

inline double Rms(std::span<const float> s) {
    double sum = 0.0;
    for (float x : s) {
        sum += static_cast<double>(x) * x;
    }
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

inline double Peak(std::span<const float> s) {
    double peak = 0.0;
    for (float x : s) {
        peak = std::max(peak, static_cast<double>(std::fabs(x)));
    }
    return peak;
}

// The amplitude of the component at `frequency` (Goertzel over the window): a full-scale sine gives 1.
inline double AmplitudeAt(std::span<const float> s, double frequency, int rate = kRate) {
    const double w = 2.0 * std::numbers::pi * frequency / rate;
    const double coefficient = 2.0 * std::cos(w);
    double s1 = 0.0;
    double s2 = 0.0;
    for (float x : s) {
        const double s0 = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return s.empty() ? 0.0 : 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(s.size());
}

// The frequency of a tone from its rising zero crossings, interpolated between samples.
inline double ZeroCrossingFrequency(std::span<const float> s, int rate = kRate) {
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            const double at = static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]);
            if (first < 0.0) {
                first = at;
            } else {
                ++crossings;
            }
            last = at;
        }
    }
    return crossings == 0 ? 0.0 : crossings * rate / (last - first);
}

} // namespace sound_test
