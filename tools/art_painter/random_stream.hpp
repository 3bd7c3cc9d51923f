#pragma once

#include <cstdint>

// A tiny deterministic random stream (xorshift64*), so that scattered details land in the same place
// on every machine and repainting the art changes nothing that was not meant to change.
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ull) {}

    std::uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545f4914f6cdd1dull;
    }

    // Uniform in [lo, hi).
    double uniform(double lo, double hi) {
        const double unit = static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
        return lo + (hi - lo) * unit;
    }

private:
    std::uint64_t state_;
};
