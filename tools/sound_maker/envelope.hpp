#pragma once

#include <cstddef>

namespace sound {

// Attack and release times in seconds; `decay` is the time the level takes to fall most of the
// way (99%) from the peak to `sustain`.
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.08;
};

// A linear attack, an exponential decay towards the sustain level while the note is held, and a
// release that lands exactly on zero so no note ever ends with a click.
class Envelope {
public:
    // `gate` is how long the note is held, in seconds.
    Envelope(const Adsr& adsr, double gate);

    // Number of samples until the release reaches zero.
    std::size_t length() const { return length_; }

    // The level `sample` samples after the note starts: 0 at and after length().
    double levelAt(std::size_t sample) const;

    // True when the note has died away (-80 dB) before its release: a plucked note held long.
    bool silentAt(std::size_t sample) const;

private:
    double heldLevel(double samples) const;

    double attackSamples_;
    double sustain_;
    double decayRate_; // per sample
    std::size_t gateSamples_;
    std::size_t releaseSamples_;
    std::size_t length_;
    double releaseFrom_;
};

} // namespace sound
