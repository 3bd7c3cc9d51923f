#pragma once
// Ray tests against an axis-aligned box, for the physics' ray casts: most colliders and every square tile
// are such boxes, and the general convex-polygon test spends most of its time on the rotations and the
// dot products with normals that are 0 or 1 here.
//
// BoxRayCast gives bit for bit what Box2D's polygon ray test gives for the same box made with
// b2PolygonShape::SetAsBox (no rotation) and an identity transform: the same sides in the same order
// (bottom, right, top, left), the same comparisons and the same divisions; only the products with the
// normals' 0 and 1 and with the identity transform are left out, which changes a result at most in the
// sign of a zero that no comparison and no output sees. That holds while every coordinate is finite and
// small enough that differences cannot overflow: callers keep to kBoxRayLimit.

#include "engine/core/math.hpp"

#include <cmath>

namespace engine {

// The box as its four sides' places, taken from the polygon's own corners.
struct RayBox {
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;
};

struct BoxRayHit {
    float fraction = 0; // along the ray from p1 (0) to p2 (1)
    Vector2 normal;     // of the side the ray enters through
};

// Coordinates up to this size (in both the boxes and the rays) keep to the exact fast paths.
inline constexpr float kBoxRayLimit = 1048576.0f; // 2^20

inline bool WithinBoxRayLimit(Vector2 p) {
    return std::abs(p.x) <= kBoxRayLimit && std::abs(p.y) <= kBoxRayLimit;
}

namespace box_ray_detail {

// One side of the box, the ray p1 + t (p2 - p1) against the half-plane dot(n, p - v) <= 0: `numerator`
// is dot(n, v - p1) and `denominator` dot(n, p2 - p1). False when the ray misses.
inline bool Clip(float numerator, float denominator, float& lower, float& upper, int side, int& entered) {
    if (denominator == 0.0f) {
        // Parallel to the side: a miss when outside it.
        if (numerator < 0.0f) {
            return false;
        }
    } else if (denominator < 0.0f && numerator < lower * denominator) {
        // Enters the half-plane later than through any side so far (the test without a division).
        lower = numerator / denominator;
        entered = side;
    } else if (denominator > 0.0f && numerator < upper * denominator) {
        // Leaves it sooner.
        upper = numerator / denominator;
    }
    return !(upper < lower);
}

} // namespace box_ray_detail

// The first point where the ray from p1 to p2 enters the box within `maxFraction` of its length. No hit
// for a ray that starts inside the box or on its surface.
inline bool BoxRayCast(const RayBox& box, Vector2 p1, Vector2 p2, float maxFraction, BoxRayHit& hit) {
    using box_ray_detail::Clip;
    const float dx = p2.x - p1.x;
    const float dy = p2.y - p1.y;
    float lower = 0.0f;
    float upper = maxFraction;
    int entered = -1;
    if (!Clip(-(box.minY - p1.y), -dy, lower, upper, 0, entered) ||
        !Clip(box.maxX - p1.x, dx, lower, upper, 1, entered) ||
        !Clip(box.maxY - p1.y, dy, lower, upper, 2, entered) ||
        !Clip(-(box.minX - p1.x), -dx, lower, upper, 3, entered) || entered < 0) {
        return false;
    }
    // The sides' normals as the polygon holds them after the identity rotation: every zero positive.
    static constexpr Vector2 kNormals[4] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
    hit.fraction = lower;
    hit.normal = kNormals[entered];
    return true;
}

// Whether the polygon test can find the box on the ray from p1 to p2 for no limit on the fraction of 1 or
// less: the ray starts inside the box or on its surface, runs parallel to a side outside it, leaves a
// side before it starts, or only reaches the box beyond p2. This does not depend on the limit, so a box
// it rules out is missed whatever nearer hits came first and in whatever order the boxes are tried.
inline bool BoxRayCannotHit(const RayBox& box, Vector2 p1, Vector2 p2) {
    const float dx = p2.x - p1.x;
    const float dy = p2.y - p1.y;
    float lower = 0.0f;
    int entered = -1;
    // Only entering sides move `lower`, whatever the limit; a side left before the start (a negative
    // exit) or a parallel side outside is a miss at once.
    const auto side = [&](float numerator, float denominator, int index) {
        if (denominator == 0.0f) {
            return numerator < 0.0f;
        }
        if (denominator < 0.0f) {
            if (numerator < lower * denominator) {
                lower = numerator / denominator;
                entered = index;
            }
            return false;
        }
        return numerator < 0.0f && numerator / denominator < 0.0f;
    };
    if (side(-(box.minY - p1.y), -dy, 0) || side(box.maxX - p1.x, dx, 1) || side(box.maxY - p1.y, dy, 2) ||
        side(-(box.minX - p1.x), -dx, 3)) {
        return true;
    }
    return entered < 0 || lower > 1.0f;
}

} // namespace engine
