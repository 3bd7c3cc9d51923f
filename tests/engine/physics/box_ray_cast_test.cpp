// The box ray test against Box2D's polygon test, which it stands in for: the same hit, fraction and normal
// to the bit on a table of awkward rays and on many rays across a grid of boxes; and the "cannot hit"
// verdict, which lets a ray skip the tree, only for boxes the polygon test misses under every limit.

#include "engine/physics/box_ray_cast.hpp"

#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

namespace engine::testing {
namespace {

struct PolygonBox {
    b2PolygonShape polygon;
    RayBox box;
};

// A box as the physics makes one: the polygon from SetAsBox, the sides from its corners.
PolygonBox MakeBox(Vector2 center, Vector2 half) {
    PolygonBox b;
    b.polygon.SetAsBox(half.x, half.y, {center.x, center.y}, 0.0f);
    const b2Vec2* v = b.polygon.m_vertices;
    b.box = {v[3].x, v[0].y, v[1].x, v[2].y};
    return b;
}

struct Result {
    bool hit = false;
    std::uint32_t fraction = 0;
    std::uint32_t normalX = 0;
    std::uint32_t normalY = 0;
    bool operator==(const Result&) const = default;
};

Result Bits(bool hit, float fraction, Vector2 normal) {
    if (!hit) {
        return {};
    }
    return {true, std::bit_cast<std::uint32_t>(fraction), std::bit_cast<std::uint32_t>(normal.x),
            std::bit_cast<std::uint32_t>(normal.y)};
}

Result ByPolygon(const PolygonBox& b, Vector2 p1, Vector2 p2, float maxFraction) {
    b2Transform identity;
    identity.SetIdentity();
    b2RayCastInput input;
    input.p1 = {p1.x, p1.y};
    input.p2 = {p2.x, p2.y};
    input.maxFraction = maxFraction;
    b2RayCastOutput out;
    const bool hit = b.polygon.RayCast(&out, input, identity, 0);
    return Bits(hit, out.fraction, {out.normal.x, out.normal.y});
}

Result ByBox(const PolygonBox& b, Vector2 p1, Vector2 p2, float maxFraction) {
    BoxRayHit hit;
    const bool met = BoxRayCast(b.box, p1, p2, maxFraction, hit);
    return Bits(met, hit.fraction, hit.normal);
}

struct RayCase {
    const char* name;
    Vector2 p1;
    Vector2 p2;
    float maxFraction;
    bool hits;
    float fraction; // when it hits
    Vector2 normal;
};

// The box from (1, 2) to (3, 5).
TEST(BoxRayCastTest, GivesThePolygonTestsAnswerOnAwkwardRays) {
    const PolygonBox b = MakeBox({2.0f, 3.5f}, {1.0f, 1.5f});
    const RayCase cases[] = {
        {"into the left side", {0, 3}, {4, 3}, 1, true, 0.25f, {-1, 0}},
        {"into the top", {2, 7}, {2, 3}, 1, true, 0.5f, {0, 1}},
        {"up into the bottom", {2.5f, 0}, {2.5f, 4}, 1, true, 0.5f, {0, -1}},
        {"left into the right side", {4, 4}, {0, 4}, 1, true, 0.25f, {1, 0}},
        {"starting inside", {2, 3}, {5, 3}, 1, false, 0, {}},
        {"starting on the left side, going in", {1, 3}, {4, 3}, 1, false, 0, {}},
        {"starting on the right side, going out", {3, 3}, {5, 3}, 1, false, 0, {}},
        {"along the top edge", {0, 5}, {4, 5}, 1, true, 0.25f, {-1, 0}},
        {"along the left edge, downwards", {1, 7}, {1, 0}, 1, true, 2.0f / 7.0f, {0, 1}},
        {"parallel above the top", {0, 5.5f}, {4, 5.5f}, 1, false, 0, {}},
        {"parallel beside the right side", {3.5f, 0}, {3.5f, 7}, 1, false, 0, {}},
        {"zero length outside", {0, 3}, {0, 3}, 1, false, 0, {}},
        {"zero length inside", {2, 3}, {2, 3}, 1, false, 0, {}},
        // Through two sides at once: the first side in the polygon's order (bottom, right, top, left).
        {"through the lower left corner", {0, 1}, {2, 3}, 1, true, 0.5f, {0, -1}},
        {"through the lower right corner", {4, 1}, {2, 3}, 1, true, 0.5f, {0, -1}},
        {"through the upper right corner, downwards", {4, 6}, {2, 4}, 1, true, 0.5f, {1, 0}},
        {"through the upper left corner, downwards", {0, 6}, {2, 4}, 1, true, 0.5f, {0, 1}},
        {"touching only the upper left corner", {0, 4}, {2, 6}, 1, true, 0.5f, {-1, 0}},
        {"missing past a corner", {0, 4.01f}, {2, 6.01f}, 1, false, 0, {}},
        {"ending on the side", {0, 3}, {1, 3}, 1, true, 1.0f, {-1, 0}},
        {"ending short of the side", {0, 3}, {0.99f, 3}, 1, false, 0, {}},
        {"the limit short of the side", {0, 3}, {4, 3}, 0.2f, false, 0, {}},
        {"the limit on the side", {0, 3}, {4, 3}, 0.25f, true, 0.25f, {-1, 0}},
        {"pointing away", {0, 3}, {-4, 3}, 1, false, 0, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Result polygon = ByPolygon(b, c.p1, c.p2, c.maxFraction);
        EXPECT_EQ(ByBox(b, c.p1, c.p2, c.maxFraction), polygon);
        // What the table says, so that the cases mean what their names say.
        EXPECT_EQ(polygon.hit, c.hits);
        if (c.hits) {
            EXPECT_FLOAT_EQ(std::bit_cast<float>(polygon.fraction), c.fraction);
            EXPECT_EQ(std::bit_cast<float>(polygon.normalX), c.normal.x);
            EXPECT_EQ(std::bit_cast<float>(polygon.normalY), c.normal.y);
        }
    }
}

// Boxes on a grid of quarters and rays between grid points meet corners, edges and ends exactly; the
// random ones do not. Every ray also runs with limits that end at, before and after the box.
TEST(BoxRayCastTest, MatchesThePolygonTestBitForBitOnManyRays) {
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> quarter(-16, 16);
    std::uniform_real_distribution<float> anywhere(-6.0f, 6.0f);
    std::uniform_real_distribution<float> limit(0.0f, 1.0f);
    const float scales[] = {1.0f, 0.1f, 300.0f};
    int hits = 0;
    int compared = 0;
    for (const float scale : scales) {
        for (int n = 0; n < 4000; ++n) {
            const bool onGrid = n % 2 == 0;
            const auto point = [&] {
                return onGrid ? Vector2{quarter(random) * 0.25f, quarter(random) * 0.25f} * scale
                              : Vector2{anywhere(random), anywhere(random)} * scale;
            };
            const Vector2 center = Vector2{quarter(random) * 0.125f, quarter(random) * 0.125f} * scale;
            const Vector2 half = Vector2{0.25f + static_cast<float>(quarter(random) + 16) * 0.0625f,
                                         0.25f + static_cast<float>(quarter(random) + 16) * 0.0625f} *
                                 scale;
            const PolygonBox b = MakeBox(center, half);
            const Vector2 p1 = point();
            const Vector2 p2 = n % 7 == 0 ? p1 : point();
            const Result full = ByPolygon(b, p1, p2, 1.0f);
            const float limits[] = {
                1.0f, limit(random), full.hit ? std::bit_cast<float>(full.fraction) : 0.5f,
                full.hit ? std::nextafter(std::bit_cast<float>(full.fraction), 0.0f) : 0.0f};
            for (const float maxFraction : limits) {
                const Result polygon = ByPolygon(b, p1, p2, maxFraction);
                ASSERT_EQ(ByBox(b, p1, p2, maxFraction), polygon)
                    << "box (" << b.box.minX << ", " << b.box.minY << ")-(" << b.box.maxX << ", "
                    << b.box.maxY << ") ray (" << p1.x << ", " << p1.y << ")-(" << p2.x << ", " << p2.y
                    << ") limit " << maxFraction;
                hits += polygon.hit ? 1 : 0;
                ++compared;
            }
        }
    }
    // The rays are not all misses.
    EXPECT_GT(hits, compared / 10);
}

// "Cannot hit" is only said of boxes the polygon test misses at every limit, and it is said of the boxes a
// walker's rays mostly pass: its own (the ray starts inside) and those away from the ray.
TEST(BoxRayCastTest, RulesOutOnlyBoxesThePolygonTestMissesAtEveryLimit) {
    std::mt19937 random(99);
    std::uniform_int_distribution<int> quarter(-16, 16);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int ruledOut = 0;
    int hitSomewhere = 0;
    for (int n = 0; n < 20000; ++n) {
        const PolygonBox b = MakeBox({quarter(random) * 0.125f, quarter(random) * 0.125f},
                                     {0.25f + (quarter(random) + 16) * 0.0625f, 0.5f});
        const Vector2 p1{quarter(random) * 0.25f, quarter(random) * 0.25f};
        const Vector2 p2 = n % 3 == 0 ? Vector2{quarter(random) * 0.25f, p1.y}
                                      : Vector2{quarter(random) * 0.25f, quarter(random) * 0.25f};
        if (!BoxRayCannotHit(b.box, p1, p2)) {
            hitSomewhere += ByPolygon(b, p1, p2, 1.0f).hit ? 1 : 0;
            continue;
        }
        ++ruledOut;
        const float limits[] = {1.0f, unit(random), unit(random) * 0.01f, 0.0f};
        for (const float maxFraction : limits) {
            ASSERT_FALSE(ByPolygon(b, p1, p2, maxFraction).hit)
                << "ray (" << p1.x << ", " << p1.y << ")-(" << p2.x << ", " << p2.y << ") limit "
                << maxFraction;
        }
    }
    EXPECT_GT(ruledOut, 5000);
    EXPECT_GT(hitSomewhere, 2000);

    // A walker's side ray: from just inside its box to just outside, with a neighbour half a unit away.
    const PolygonBox own = MakeBox({5.0f, 3.35f}, {0.4f, 0.35f});
    const PolygonBox neighbour = MakeBox({6.3f, 3.35f}, {0.4f, 0.35f});
    EXPECT_TRUE(BoxRayCannotHit(own.box, {5.38f, 3.35f}, {5.46f, 3.35f}));
    EXPECT_TRUE(BoxRayCannotHit(neighbour.box, {5.38f, 3.35f}, {5.46f, 3.35f}));
    // Reaching the neighbour, or ending right on its side, it can.
    EXPECT_FALSE(BoxRayCannotHit(neighbour.box, {5.38f, 3.35f}, {6.0f, 3.35f}));
    const Vector2 onSide{neighbour.box.minX, 3.35f};
    EXPECT_FALSE(BoxRayCannotHit(neighbour.box, {5.0f, 3.35f}, onSide));
    EXPECT_TRUE(ByPolygon(neighbour, {5.0f, 3.35f}, onSide, 1.0f).hit);
}

} // namespace
} // namespace engine::testing
