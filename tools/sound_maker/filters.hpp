#pragma once

#include <cstddef>
#include <vector>

namespace sound {

// Gentle 6 dB/octave low-pass: rounds off the top of squares and saws.
class OnePoleLowPass {
public:
    void setCutoff(double hz);
    float process(float x) {
        y_ += a_ * (x - y_);
        return y_;
    }

private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

// Removes DC and sub-audio drift (about 20 Hz corner).
class DcBlocker {
public:
    float process(float x) {
        const float y = x - x1_ + 0.997f * y1_;
        x1_ = x;
        y1_ = y;
        return y;
    }

private:
    float x1_ = 0.0f;
    float y1_ = 0.0f;
};

// Resonant two-pole state-variable filter (trapezoidal); the band-pass output shapes noise into
// hats, swooshes and snares.
class StateVariableFilter {
public:
    void set(double hz, double q);
    float bandPass(float x);

private:
    float a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

// A feedback echo with a darkening low-pass in the loop, so each repeat is softer and warmer.
class FeedbackDelay {
public:
    FeedbackDelay(std::size_t delaySamples, float feedback, double dampHz);
    // Returns only the echoes (no dry signal).
    float process(float x);

private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
    float feedback_;
    OnePoleLowPass damp_;
};

// A small mono room: four damped combs into two all-passes.
class Reverb {
public:
    explicit Reverb(float roomSize = 0.82f, double dampHz = 4500.0);
    // Returns only the reverberation (no dry signal).
    float process(float x);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t pos = 0;
        OnePoleLowPass damp;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t pos = 0;
    };
    Comb combs_[4];
    AllPass allPasses_[2];
    float feedback_;
};

// Runs a stateful processor over a loop as if it had been playing forever: the processor first
// hears the last `warmUp` samples of the loop played round and round, then the whole loop is
// processed. The end of the result then flows into its start, so echoes and reverb tails wrap
// around a looping tune. The warm-up only has to outlast the processor's memory (what it would
// remember from before is below hearing), not cover the whole loop.
template <class Processor> void processLoop(std::vector<float>& loop, Processor& p, std::size_t warmUp) {
    const std::size_t n = loop.size();
    if (n == 0)
        return;
    for (std::size_t i = n - warmUp % n, k = 0; k < warmUp; ++k, ++i)
        p.process(loop[i % n]);
    for (float& x : loop)
        x = p.process(x);
}

} // namespace sound
