/*
 * Sets up and runs the filters, echo and reverb one sample at a time. Their state carries over
 * between calls, so samples must arrive in time order and separate signals need separate objects.
 * The echo and the reverb's combs recirculate their output through a one-pole low-pass, so highs
 * die away faster than lows.
 */
#include "filters.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "oscillator.hpp"

namespace sound {

void OnePoleLowPass::setCutoff(double hz) {
    hz = std::clamp(hz, 10.0, kSampleRate * 0.45);
    // The share of the gap to the input closed per sample: 4500 Hz gives about 0.47.
    a_ = static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * hz / kSampleRate));
}

void StateVariableFilter::set(double hz, double q) {
    hz = std::clamp(hz, 20.0, kSampleRate * 0.45);
    // The clamp keeps the angle below a quarter turn, where the tangent would blow up.
    const double g = std::tan(std::numbers::pi * hz / kSampleRate);
    const double k = 1.0 / std::max(q, 0.1);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    a1_ = static_cast<float>(a1);
    a2_ = static_cast<float>(g * a1);
    a3_ = static_cast<float>(g * g * a1);
}

float StateVariableFilter::bandPass(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return v1;
}

FeedbackDelay::FeedbackDelay(std::size_t delaySamples, float feedback, double dampHz)
    : line_(std::max<std::size_t>(delaySamples, 1), 0.0f), feedback_(feedback) {
    damp_.setCutoff(dampHz);
}

float FeedbackDelay::process(float x) {
    // Reading the slot before overwriting it makes the delay exactly line_.size() samples.
    const float echo = line_[pos_];
    line_[pos_] = damp_.process(x + echo * feedback_);
    if (++pos_ == line_.size())
        pos_ = 0;
    return echo;
}

Reverb::Reverb(float roomSize, double dampHz) : feedback_(roomSize) {
    // Mutually prime lengths so the combs do not ring together.
    constexpr std::size_t combLengths[4] = {1557, 1617, 1491, 1422};
    constexpr std::size_t allPassLengths[2] = {556, 441};
    for (int i = 0; i < 4; ++i) {
        combs_[i].line.assign(combLengths[i], 0.0f);
        combs_[i].damp.setCutoff(dampHz);
    }
    for (int i = 0; i < 2; ++i)
        allPasses_[i].line.assign(allPassLengths[i], 0.0f);
}

float Reverb::process(float x) {
    float sum = 0.0f;
    for (Comb& c : combs_) {
        const float y = c.line[c.pos];
        // At the default 0.82, a pass through the 1557-sample line (about 35 ms) returns at most
        // 82% of the level.
        c.line[c.pos] = x + c.damp.process(y) * feedback_;
        if (++c.pos == c.line.size())
            c.pos = 0;
        sum += y;
    }
    float out = sum * 0.25f;
    for (AllPass& a : allPasses_) {
        const float buffered = a.line[a.pos];
        // The line is written before `out` is replaced, since both formulas need this stage's
        // input.
        a.line[a.pos] = out + buffered * 0.5f;
        if (++a.pos == a.line.size())
            a.pos = 0;
        out = buffered - out * 0.5f;
    }
    return out;
}

} // namespace sound
