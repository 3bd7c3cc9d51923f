/*
 * Measures, mixes and reshapes whole mono buffers in place. The functions keep nothing between
 * calls, so the caller decides their order. Only wrapTail changes a buffer's length.
 */
#include "mix.hpp"

#include <algorithm>
#include <cmath>

#include "filters.hpp"
#include "oscillator.hpp"

namespace sound {

std::size_t secondsToSamples(double seconds) {
    return static_cast<std::size_t>(std::lround(std::max(seconds, 0.0) * kSampleRate));
}

void mixInto(Buffer& dst, const Buffer& src, float gain, std::size_t offset) {
    if (offset >= dst.size())
        return;
    // The early return keeps this subtraction from wrapping. At offset 90, a 100-sample dst takes
    // at most 10 samples.
    const std::size_t n = std::min(src.size(), dst.size() - offset);
    for (std::size_t i = 0; i < n; ++i)
        dst[offset + i] += src[i] * gain;
}

float peakOf(const Buffer& b) {
    float p = 0.0f;
    for (float x : b)
        p = std::max(p, std::abs(x));
    return p;
}

void normalize(Buffer& b, float target) {
    const float p = peakOf(b);
    if (p <= 0.0f)
        return;
    const float g = target / p;
    for (float& x : b)
        x *= g;
}

float rmsOf(const Buffer& b) {
    // Summed in double so small squares are not lost in a long buffer's total.
    double sum = 0.0;
    for (float x : b)
        sum += static_cast<double>(x) * x;
    return b.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(b.size())));
}

void softLimit(Buffer& b, float threshold, float ceiling) {
    const float room = ceiling - threshold;
    for (float& x : b) {
        const float a = std::abs(x);
        // The curve leaves the threshold with slope 1, so there is no corner. With threshold 0.7
        // and ceiling 1, an input of 1.0 becomes about 0.93.
        if (a > threshold)
            x = std::copysign(threshold + room * std::tanh((a - threshold) / room), x);
    }
}

void fadeEdges(Buffer& b, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t n = b.size();
    const std::size_t in = std::min(n, secondsToSamples(fadeInSeconds));
    const std::size_t out = std::min(n, secondsToSamples(fadeOutSeconds));
    // A zero-length fade skips the loop and so never divides by zero. In a short buffer the two
    // fades may overlap and multiply.
    for (std::size_t i = 0; i < in; ++i)
        b[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i)
        b[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void removeDc(Buffer& b) {
    DcBlocker dc;
    for (float& x : b)
        x = dc.process(x);
}

void wrapTail(Buffer& b, std::size_t loopLength) {
    if (loopLength == 0 || b.size() <= loopLength) {
        b.resize(loopLength, 0.0f);
        return;
    }
    // With a loop of 100, sample 250 lands on 50. Writes stay below loopLength, so no tail sample
    // changes before it is read.
    for (std::size_t i = loopLength; i < b.size(); ++i)
        b[i % loopLength] += b[i];
    b.resize(loopLength);
}

} // namespace sound
