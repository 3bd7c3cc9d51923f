#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "envelope.hpp"
#include "oscillator.hpp"

namespace sound {

// Everything one note needs: a waveform, its pitch movement, an envelope and a filter.
struct Tone {
    Wave wave = Wave::Sine;
    double freq = 1.0;       // Hz at the start (in an instrument layer: a multiple of the note)
    double freqEnd = 0.0;    // > 0: the pitch slides (exponentially) to this...
    double sweepTime = 0.0;  // ...over this many seconds (0: over the held part of the note)
    double pulseWidth = 0.5; // square only
    double duration = 0.2;   // seconds held before the release
    Adsr env{};
    double gain = 1.0;
    double vibratoDepth = 0.0; // semitones
    double vibratoRate = 5.5;  // Hz
    double vibratoDelay = 0.0; // seconds before the vibrato fades in
    double lowPass = 0.0;      // one-pole cutoff in Hz, 0 = open
    double lowPassEnd = 0.0;   // > 0: the cutoff slides to this over the note
    double bandPass = 0.0;     // band-pass centre in Hz, 0 = off
    double bandPassEnd = 0.0;  // > 0: the centre slides to this over the note
    double bandQ = 1.0;
    double fmRatio = 0.0;   // > 0: a sine modulator at freq * fmRatio...
    double fmIndex = 0.0;   // ...with this depth (radians)...
    double fmDecay = 0.3;   // ...fading with this time constant: bright strike, pure body
    std::uint32_t seed = 1; // noise seed
};

// Adds the tone into `out` starting at sample `start`; samples past the end are dropped.
void renderTone(std::vector<float>& out, std::size_t start, const Tone& tone);

// Length of the tone in samples, release included.
std::size_t toneLength(const Tone& tone);

} // namespace sound
