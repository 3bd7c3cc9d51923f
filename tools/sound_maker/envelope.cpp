/*
 * Turns attack, decay, sustain and release settings into a gain for each sample of a note. The
 * constructor converts times to sample counts once, and the queries change nothing, so samples can
 * be asked for in any order.
 */
#include "envelope.hpp"

#include <algorithm>
#include <cmath>

#include "oscillator.hpp"

namespace sound {

namespace {
// Shorter attacks than this click on low notes.
constexpr double kMinAttack = 0.0008;
constexpr double kMinRelease = 0.004;
// ln(100): the decay time is where the level has fallen 99% of the way to the sustain level.
constexpr double kDecayNepers = 4.6;
} // namespace

Envelope::Envelope(const Adsr& adsr, double gate) {
    attackSamples_ = std::max(adsr.attack, kMinAttack) * kSampleRate;
    sustain_ = std::clamp(adsr.sustain, 0.0, 1.0);
    decayRate_ = kDecayNepers / (std::max(adsr.decay, 0.001) * kSampleRate);
    gateSamples_ = static_cast<std::size_t>(std::max(gate, 0.0) * kSampleRate);
    releaseSamples_ = static_cast<std::size_t>(std::max(adsr.release, kMinRelease) * kSampleRate);
    length_ = gateSamples_ + releaseSamples_;
    // Comes last because heldLevel reads the fields set above. A 2 ms gate inside a 5 ms attack
    // releases from about 0.4, not from the peak.
    releaseFrom_ = heldLevel(static_cast<double>(gateSamples_));
}

double Envelope::heldLevel(double t) const {
    if (t < attackSamples_)
        return t / attackSamples_;
    return sustain_ + (1.0 - sustain_) * std::exp(-decayRate_ * (t - attackSamples_));
}

double Envelope::levelAt(std::size_t sample) const {
    if (sample >= length_)
        return 0.0;
    if (sample < gateSamples_)
        return heldLevel(static_cast<double>(sample));
    // r is 1 at the gate, so the release joins the held curve without a step. The minimum release
    // keeps the divisor above zero.
    const double r = 1.0 - static_cast<double>(sample - gateSamples_) / static_cast<double>(releaseSamples_);
    return releaseFrom_ * r * r;
}

bool Envelope::silentAt(std::size_t sample) const {
    return sustain_ == 0.0 && sample<gateSamples_&& static_cast<double>(sample)> attackSamples_ &&
           heldLevel(static_cast<double>(sample)) < 1e-4;
}

} // namespace sound
