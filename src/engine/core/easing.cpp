/*
 * Computes the elastic curve as the end value plus a sine scaled by the distance and by a power of
 * two that shrinks with t.
 */
#include "engine/core/easing.hpp"

#include "engine/core/math.hpp"

#include <cmath>

namespace engine::easing {

float ElasticOut(float start, float end, float t) {
    if (t == 0.0f) {
        return start;
    }
    const float c = end - start;
    // The formula would give about end + 0.0005 * c here, so the exact end is returned instead.
    if (t == 1.0f) {
        return end;
    }
    constexpr float period = 0.3f;
    constexpr float shift = period / 4.0f; // 0.075: the sine starts at its peak
    return start + c + c * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * (2.0f * math::kPi) / period);
}

} // namespace engine::easing
