#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace sound {

inline constexpr double kSampleRate = 44100.0;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One band-limited oscillator. Square and saw use polyBLEP corrections so high notes do not
// alias into a harsh buzz; the pulse is centred so a narrow pulse carries no DC. Noise is a
// seeded xorshift so every run writes the same files.
class Oscillator {
public:
    explicit Oscillator(Wave wave, double pulseWidth = 0.5, std::uint32_t seed = 1);

    // Returns the next sample at `freq` Hz (below half the sample rate). `phaseOffset` (in
    // cycles) phase-modulates the sine, which is how the bell tones are made.
    float next(double freq, double phaseOffset = 0.0);

    // Fills `out` with n samples, the frequency of each taken from `freq`; `phaseOffset`, when
    // given, phase-modulates as in next().
    void render(float* out, const double* freq, const double* phaseOffset, std::size_t n);

private:
    static double polyBlep(double t, double dt);
    template <Wave W> float step(double freq, double phaseOffset);
    template <Wave W> void renderAs(float* out, const double* freq, const double* phaseOffset, std::size_t n);

    Wave wave_;
    double pulseWidth_;
    double phase_ = 0.0;
    std::uint32_t noise_;
};

namespace detail {
inline constexpr int kSineTableSize = 4096;
extern const std::array<float, kSineTableSize + 1> kSineTable;
} // namespace detail

// sin(2π·cycles) from a table; accurate to about 1e-5, a fraction of the cost of std::sin.
inline float sineCycles(double cycles) {
    if (cycles < 0.0 || cycles >= 1.0)
        cycles -= std::floor(cycles);
    const double pos = cycles * detail::kSineTableSize;
    int i = static_cast<int>(pos);
    if (i >= detail::kSineTableSize)
        i = detail::kSineTableSize - 1;
    const float frac = static_cast<float>(pos - i);
    return detail::kSineTable[i] + (detail::kSineTable[i + 1] - detail::kSineTable[i]) * frac;
}

// Defined here so the per-sample loops that call it can inline it.
inline double Oscillator::polyBlep(double t, double dt) {
    // Smooths the step of a naive waveform across the sample where it jumps.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

template <Wave W> [[gnu::always_inline]] inline float Oscillator::step(double freq, double phaseOffset) {
    const double dt = freq * (1.0 / kSampleRate);
    const double t = phase_;
    double out = 0.0;
    if constexpr (W == Wave::Sine) {
        out = sineCycles(t + phaseOffset);
    } else if constexpr (W == Wave::Square) {
        out = t < pulseWidth_ ? 1.0 : -1.0;
        out += polyBlep(t, dt);
        double fall = t + 1.0 - pulseWidth_;
        if (fall >= 1.0)
            fall -= 1.0;
        out -= polyBlep(fall, dt);
        out -= 2.0 * pulseWidth_ - 1.0;
    } else if constexpr (W == Wave::Triangle) {
        out = 1.0 - 4.0 * std::abs(t - 0.5);
    } else if constexpr (W == Wave::Saw) {
        out = 2.0 * t - 1.0 - polyBlep(t, dt);
    } else {
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 17;
        noise_ ^= noise_ << 5;
        out = static_cast<double>(noise_) / 2147483648.0 - 1.0;
    }
    phase_ += dt;
    if (phase_ >= 1.0)
        phase_ -= 1.0;
    return static_cast<float>(out);
}

inline float Oscillator::next(double freq, double phaseOffset) {
    switch (wave_) {
    case Wave::Sine:
        return step<Wave::Sine>(freq, phaseOffset);
    case Wave::Square:
        return step<Wave::Square>(freq, phaseOffset);
    case Wave::Triangle:
        return step<Wave::Triangle>(freq, phaseOffset);
    case Wave::Saw:
        return step<Wave::Saw>(freq, phaseOffset);
    case Wave::Noise:
        break;
    }
    return step<Wave::Noise>(freq, phaseOffset);
}

} // namespace sound
