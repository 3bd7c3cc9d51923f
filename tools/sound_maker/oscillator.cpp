/*
 * Builds the shared sine table and renders oscillator output in blocks. render picks the waveform
 * once and runs a loop specialised for it, keeping that choice out of the per-sample work. Phase
 * and noise state persist between calls, so consecutive blocks join without a jump.
 */
#include "oscillator.hpp"

#include <cmath>
#include <numbers>

namespace sound {

namespace detail {

// Filled before main runs; nothing synthesizes during static initialisation.
const std::array<float, kSineTableSize + 1> kSineTable = [] {
    std::array<float, kSineTableSize + 1> t{};
    // The extra last entry lets sineCycles read i + 1 even in the final cell.
    for (int i = 0; i <= kSineTableSize; ++i)
        t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSineTableSize));
    return t;
}();

} // namespace detail

// A zero seed is replaced because xorshift would stay at zero forever.
Oscillator::Oscillator(Wave wave, double pulseWidth, std::uint32_t seed)
    : wave_(wave), pulseWidth_(pulseWidth), noise_(seed == 0 ? 0x9E3779B9u : seed) {
    // Keeps both pulse edges inside the cycle; at width 0 or 1 the wave would never switch.
    if (pulseWidth_ < 0.02)
        pulseWidth_ = 0.02;
    if (pulseWidth_ > 0.98)
        pulseWidth_ = 0.98;
}

template <Wave W>
void Oscillator::renderAs(float* out, const double* freq, const double* phaseOffset, std::size_t n) {
    if (phaseOffset)
        for (std::size_t i = 0; i < n; ++i)
            out[i] = step<W>(freq[i], phaseOffset[i]);
    else
        for (std::size_t i = 0; i < n; ++i)
            out[i] = step<W>(freq[i], 0.0);
}

void Oscillator::render(float* out, const double* freq, const double* phaseOffset, std::size_t n) {
    switch (wave_) {
    case Wave::Sine:
        return renderAs<Wave::Sine>(out, freq, phaseOffset, n);
    case Wave::Square:
        return renderAs<Wave::Square>(out, freq, phaseOffset, n);
    case Wave::Triangle:
        return renderAs<Wave::Triangle>(out, freq, phaseOffset, n);
    case Wave::Saw:
        return renderAs<Wave::Saw>(out, freq, phaseOffset, n);
    case Wave::Noise:
        return renderAs<Wave::Noise>(out, freq, phaseOffset, n);
    }
}

} // namespace sound
