/*
 * Small value types for positions, colours, boxes and layer sets, which own no memory and are
 * cheap to copy. Operators build new values, except the compound ones, which change the object in
 * place. Bounds is built on Vector2, and Vector3 converts to and from it. Equality is exact, with
 * no tolerance for rounding.
 */
#pragma once
// Plain value types shared by the whole engine: vectors, colours, bounds and layer masks.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root when lengths are only compared: (3, 4) gives 25, where Length gives
    // 5.
    constexpr float SqrLength() const { return x * x + y * y; }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // Angle between two vectors in degrees, 0 to 180; 0 when either is (almost) zero.
    static float Angle(Vector2 from, Vector2 to);
};

constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vector2 can be passed where a Vector3 is expected, with z = 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 xy() const { return {x, y}; }
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// Four channels from 0 to 1.
struct Color {
    // The defaults make opaque white, not black.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color from, Color to, float t) {
        // t is not limited: from 0.2 to 0.6, t = 0.5 gives 0.4, but t = 3 gives 1.4, outside the
        // channel range.
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
};

// An axis-aligned box given by its centre and half-size.
struct Bounds {
    Vector2 center;
    // Half the size: extents (2, 1) make a box 4 wide and 2 high.
    Vector2 extents;

    constexpr Vector2 min() const { return center - extents; }
    constexpr Vector2 max() const { return center + extents; }
    constexpr Vector2 size() const { return extents * 2.0f; }
    // Grows the size by `amount` on each axis (each face moves outward by amount / 2); a negative
    // amount shrinks it.
    constexpr void Expand(float amount) {
        // A width of 4 has extents.x = 2; Expand(1) makes it 2.5, a width of 5. Shrinking by more
        // than the size leaves negative extents, and Contains is then false for any point.
        extents.x += amount * 0.5f;
        extents.y += amount * 0.5f;
    }
    constexpr bool Contains(Vector2 p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
               p.y <= center.y + extents.y;
    }
    constexpr bool Intersects(const Bounds& o) const {
        // Boxes meet when, on both axes, the centres are no further apart than the two half-sizes
        // together. With extents 1 and 2, centres 3 apart only touch, and that counts.
        return std::abs(center.x - o.center.x) <= extents.x + o.extents.x &&
               std::abs(center.y - o.center.y) <= extents.y + o.extents.y;
    }
    // lo must not exceed hi on either axis, or the extents come out negative. (0, 2) and (4, 6)
    // give centre (2, 4) and extents (2, 2).
    static constexpr Bounds FromMinMax(Vector2 lo, Vector2 hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
};

// A set of physics layers 0-31.
struct LayerMask {
    // Bit n stands for layer n; 0 is the empty set.
    std::uint32_t bits = 0;

    constexpr LayerMask() = default;
    // Explicit, so that a layer number is not silently taken as a mask: layer 3 has the bits 8,
    // not 3.
    constexpr explicit LayerMask(std::uint32_t b) : bits(b) {}
    // layer must be 0 to 31, because shifting a 32-bit value further is undefined.
    static constexpr LayerMask Layer(int layer) { return LayerMask(1u << layer); }
    // The range is tested before the shift, so a layer outside 0 to 31 is in no mask.
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(bits | o.bits); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(bits & o.bits); }
    constexpr LayerMask operator~() const { return LayerMask(~bits); }
    constexpr LayerMask& operator|=(LayerMask o) {
        bits |= o.bits;
        return *this;
    }
    constexpr bool operator==(const LayerMask&) const = default;
};

namespace math {
constexpr float kPi = 3.14159265358979323846f;
// NaN fails both comparisons and comes back unchanged.
constexpr float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// +1 for zero and above, -1 below zero.
constexpr float Sign(float v) {
    // Zero gives +1, so the result is never 0 and does not wipe out a value multiplied by it.
    return v >= 0.0f ? 1.0f : -1.0f;
}
} // namespace math

} // namespace engine
