/*
 * Gets the angle from the dot product over the lengths, clamped because rounding can push the
 * cosine past 1, where acos gives NaN.
 */
#include "engine/core/math.hpp"

namespace engine {

float Vector2::Angle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(from.SqrLength() * to.SqrLength());
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    const float cosine = std::clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * (180.0f / math::kPi);
}

} // namespace engine
