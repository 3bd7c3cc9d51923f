// Ray casts against tile maps and boxes: what a ray reports, where, and what it passes.

#include "physics_support.hpp"

#include <gtest/gtest.h>

#include "shape_tileset.hpp"

#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <random>

namespace engine::testing {
namespace {

constexpr LayerMask kGround = LayerMask::Layer(9);
constexpr LayerMask kOneWayLayer = LayerMask::Layer(14);
constexpr LayerMask kAll = LayerMask(0xffffffffu);
const float kHalfRoot2 = std::sqrt(0.5f);

class RaycastTest : public ::testing::Test {
protected:
    World world;
    Physics& physics = world.Get<Physics>();
};

// A room: floor top at y = 1, ceiling underside at y = 7, a wall from x = 9; in the row above the floor a
// slope rising to the right in cell (4, 1) and one rising to the left in cell (6, 1).
const std::vector<std::string> kRoom = {
    "##########",  // y = 7
    ".........#",  // y = 6
    ".........#",  // y = 5
    ".........#",  // y = 4
    ".........#",  // y = 3
    ".........#",  // y = 2
    "..../.\\..#", // y = 1
    "##########",  // y = 0
};

struct RayCase {
    const char* name;
    Vector2 origin;
    Vector2 direction;
    float distance;
    Vector2 point;
    Vector2 normal;
};

TEST_F(RaycastTest, MeetsTheFirstSurfaceWithItsNormal) {
    DrawTileMap(world, kRoom);
    const RayCase cases[] = {
        {"down onto ground", {1.5f, 4.0f}, {0, -1}, 10, {1.5f, 1.0f}, {0, 1}},
        {"up into the ceiling", {1.5f, 4.0f}, {0, 1}, 10, {1.5f, 7.0f}, {0, -1}},
        {"right into the wall", {6.0f, 3.5f}, {1, 0}, 10, {9.0f, 3.5f}, {-1, 0}},
        {"right onto a rising slope", {3.0f, 1.25f}, {1, 0}, 10, {4.25f, 1.25f}, {-kHalfRoot2, kHalfRoot2}},
        {"left into a rising slope's back", {5.5f, 1.5f}, {-1, 0}, 10, {5.0f, 1.5f}, {1, 0}},
        {"right into a falling slope's back", {5.5f, 1.5f}, {1, 0}, 10, {6.0f, 1.5f}, {-1, 0}},
        {"left onto a falling slope", {8.5f, 1.25f}, {-1, 0}, 10, {6.75f, 1.25f}, {kHalfRoot2, kHalfRoot2}},
        {"down onto a rising slope", {4.5f, 4.0f}, {0, -1}, 10, {4.5f, 1.5f}, {-kHalfRoot2, kHalfRoot2}},
        {"down onto a falling slope", {6.25f, 4.0f}, {0, -1}, 10, {6.25f, 1.75f}, {kHalfRoot2, kHalfRoot2}},
        {"a long direction vector", {1.5f, 4.0f}, {0, -20}, 10, {1.5f, 1.0f}, {0, 1}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RaycastHit hit = physics.Raycast(c.origin, c.direction, c.distance, kGround);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit.point.x, c.point.x, 1e-5f);
        EXPECT_NEAR(hit.point.y, c.point.y, 1e-5f);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-6f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-6f);
        const float expectedDistance = (c.point - c.origin).Length();
        EXPECT_NEAR(hit.distance, expectedDistance, 1e-5f);
        EXPECT_NEAR(hit.fraction, expectedDistance / c.distance, 1e-6f);
        EXPECT_EQ(hit.sceneObject().name(), "Tiles");
    }
}

TEST_F(RaycastTest, WallNormalIsExactlyOppositeTheRay) {
    DrawTileMap(world, kRoom);
    // Walls must measure exactly 180 degrees against the ray so that the controller tells them from slopes.
    const RaycastHit right = physics.Raycast({6.0f, 3.3f}, {1, 0}, 10, kGround);
    ASSERT_TRUE(right);
    EXPECT_EQ(right.normal, Vector2(-1, 0));
    EXPECT_EQ(Vector2::Angle(right.normal, {1, 0}), 180.0f);

    const RaycastHit left = physics.Raycast({5.7f, 1.3f}, {-1, 0}, 10, kGround);
    ASSERT_TRUE(left);
    EXPECT_EQ(left.normal, Vector2(1, 0));
    EXPECT_EQ(Vector2::Angle(left.normal, {-1, 0}), 180.0f);

    // Far from the origin, at negative coordinates.
    DrawTileMap(world, {"#......"}, 9, {-210.0f, -12.0f});
    const RaycastHit far = physics.Raycast({-205.0f, -11.3f}, {-1, 0}, 10, kGround);
    ASSERT_TRUE(far);
    EXPECT_EQ(far.point.x, -209.0f);
    EXPECT_EQ(far.normal, Vector2(1, 0));
}

TEST_F(RaycastTest, SlopeNormalIsAt45Degrees) {
    DrawTileMap(world, kRoom);
    const RaycastHit up = physics.Raycast({3.0f, 1.1f}, {1, 0}, 5, kGround);
    ASSERT_TRUE(up);
    EXPECT_NEAR(Vector2::Angle(up.normal, {1, 0}), 135.0f, 1e-3f);
    EXPECT_NEAR(Vector2::Angle(up.normal, {0, 1}), 45.0f, 1e-3f);
    EXPECT_LT(Vector2::Angle(up.normal, {1, 0}), 180.0f);
}

TEST_F(RaycastTest, MissesBeyondItsLengthAndWithoutDirection) {
    DrawTileMap(world, kRoom);
    EXPECT_FALSE(physics.Raycast({1.5f, 4.0f}, {0, -1}, 2.99f, kGround));
    EXPECT_TRUE(physics.Raycast({1.5f, 4.0f}, {0, -1}, 3.0f, kGround))
        << "a surface exactly at the end counts";
    EXPECT_FALSE(physics.Raycast({1.5f, 4.0f}, {0, 0}, 5, kGround));
    EXPECT_FALSE(physics.Raycast({1.5f, 4.0f}, {0, -1}, 0, kGround));
    EXPECT_FALSE(physics.Raycast({1.5f, 4.0f}, {0, -1}, -1, kGround));
    EXPECT_FALSE(physics.Raycast({1.5f, 4.0f}, {0, -1}, 10, LayerMask()));
}

TEST_F(RaycastTest, MaskExcludesLayers) {
    DrawTileMap(world, {"-----"}, 14, {0, 3});
    DrawTileMap(world, {"#####"}, 9, {0, 0});
    // Straight down from above: the one-way platform (top at y = 4) first, the ground (top at y = 1) below.
    const RaycastHit both = physics.Raycast({2.5f, 6.0f}, {0, -1}, 10, kGround | kOneWayLayer);
    ASSERT_TRUE(both);
    EXPECT_EQ(both.point.y, 4.0f);
    EXPECT_EQ(both.sceneObject().layer(), 14);

    const RaycastHit groundOnly = physics.Raycast({2.5f, 6.0f}, {0, -1}, 10, kGround);
    ASSERT_TRUE(groundOnly);
    EXPECT_EQ(groundOnly.point.y, 1.0f);
    EXPECT_EQ(groundOnly.sceneObject().layer(), 9);

    EXPECT_FALSE(physics.Raycast({2.5f, 6.0f}, {0, -1}, 10, LayerMask::Layer(10)));
}

TEST_F(RaycastTest, ReportsTheNearerOfTwoHits) {
    // Registered far first, so the answer does not follow the order of creation.
    AddBox(world, "Far", {8, 0}, {1, 1});
    AddBox(world, "Near", {4, 0}, {1, 1});
    const RaycastHit hit = physics.Raycast({0, 0}, {1, 0}, 20, kAll);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.sceneObject().name(), "Near");
    EXPECT_EQ(hit.point, Vector2(3.5f, 0.0f));

    const RaycastHit back = physics.Raycast({12, 0}, {-1, 0}, 20, kAll);
    ASSERT_TRUE(back);
    EXPECT_EQ(back.sceneObject().name(), "Far");
    EXPECT_EQ(back.point, Vector2(8.5f, 0.0f));
}

// Boxes met at the same distance: a row of unit boxes side by side and a pair that overlap under one top,
// some moved away and back so that they were not put in place in the order they were made. Each ray goes
// down a shared edge or into the overlap; which box it reports is the one the broad-phase walk meets last,
// as these rays have always reported, however the physics learns that the boxes tie.
TEST_F(RaycastTest, BoxesMetAtTheSameDistanceGoAsTheyAlwaysHave) {
    const char* names[] = {"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7"};
    std::vector<BoxCollider*> row;
    for (int i = 0; i < 8; ++i) {
        row.push_back(&AddBox(world, names[i], {static_cast<float>(i) + 0.5f, 0.5f}, {1, 1}));
    }
    AddBox(world, "PairLeft", {3.0f, 4.5f}, {2, 1});
    AddBox(world, "PairRight", {3.5f, 4.5f}, {2, 1});
    world.Step(1 / 60.f);
    for (int i : {5, 2, 6}) {
        row[static_cast<std::size_t>(i)]->sceneObject().Translate({0, 3, 0});
        physics.Raycast({20, 20}, {0, -1}, 1, kAll);
        row[static_cast<std::size_t>(i)]->sceneObject().Translate({0, -3, 0});
        physics.Raycast({20, 20}, {0, -1}, 1, kAll);
    }
    const struct {
        Vector2 origin;
        Vector2 direction;
        const char* met;
    } rays[] = {
        {{1, 3}, {0, -1}, "R0"},           {{2, 3}, {0, -1}, "R1"},
        {{3, 3}, {0, -1}, "R3"},           {{4, 3}, {0, -1}, "R3"},
        {{5, 3}, {0, -1}, "R5"},           {{6, 3}, {0, -1}, "R5"},
        {{7, 3}, {0, -1}, "R6"},           {{0, 3}, {1, -1}, "R1"},
        {{3.25f, 7}, {0, -1}, "PairLeft"}, {{3.25f, 2}, {0, 1}, "PairLeft"},
        {{-2, 4.75f}, {1, 0}, "PairLeft"}, {{9, 4.25f}, {-1, 0}, "PairRight"},
    };
    for (const auto& r : rays) {
        const RaycastHit hit = physics.Raycast(r.origin, r.direction, 10, kAll);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.sceneObject().name(), r.met) << r.origin.x << ", " << r.origin.y;
    }
}

// A ray from too far out for the box test takes Box2D's polygon test: it too sees a box where it is now,
// after moves that only rays have seen.
TEST_F(RaycastTest, FarRayMeetsAMovedBoxWhereItIsNow) {
    BoxCollider& box = AddBox(world, "Box", {0, 0}, {1, 1});
    world.Step(1 / 60.f);
    for (float x : {1.0f, 2.0f, 3.0f}) {
        box.sceneObject().SetPosition({x, 0, 0});
        ASSERT_TRUE(physics.Raycast({x, 5}, {0, -1}, 10, kAll));
        const RaycastHit far = physics.Raycast({-3.0e6f, 0.25f}, {1, 0}, 4.0e6f, kAll);
        ASSERT_TRUE(far) << x;
        EXPECT_EQ(far.collider, &box);
        EXPECT_NEAR(far.point.x, x - 0.5f, 0.5f);
        EXPECT_EQ(far.normal, Vector2(-1, 0));
    }
}

TEST_F(RaycastTest, IgnoresTheShapeItStartsIn) {
    // The character's own box around the ray's origin, a wall ahead.
    AddBox(world, "Self", {0, 0}, {1, 2}, 8);
    AddBox(world, "Wall", {3, 0}, {1, 4}, 9);
    const RaycastHit hit = physics.Raycast({0.4f, -0.9f}, {1, 0}, 10, kAll);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.sceneObject().name(), "Wall");

    // Inside the wall itself: the ray goes out through its far side unreported.
    EXPECT_FALSE(physics.Raycast({3.0f, 0.0f}, {1, 0}, 10, kAll));
    // Starting on the wall's face counts as inside.
    EXPECT_FALSE(physics.Raycast({2.5f, 0.0f}, {1, 0}, 10, kAll));
}

TEST_F(RaycastTest, RayInsideGroundPassesTheSharedFacesOfTiles) {
    // A runner that sank into the floor this frame probes sideways from inside it: the joins between
    // floor tiles are not walls, the far side of the pit at x = 5 is.
    DrawTileMap(world, {
                           "......#",
                           "/###.##",
                           "#######",
                       });
    const RaycastHit along = physics.Raycast({1.5f, 1.9f}, {1, 0}, 10, kGround);
    ASSERT_TRUE(along);
    EXPECT_EQ(along.point, Vector2(5.0f, 1.9f));
    EXPECT_EQ(along.normal, Vector2(-1, 0));
    // Deep inside the floor there is nothing to meet at all.
    EXPECT_FALSE(physics.Raycast({0.5f, 0.5f}, {1, 0}, 10, kGround));
    EXPECT_FALSE(physics.Raycast({3.5f, 1.5f}, {0, -1}, 10, kGround));
    EXPECT_FALSE(physics.Raycast({5.5f, 0.5f}, {0, 1}, 10, kGround));
    // From the slope's solid part into the full tile beside it: a shared face.
    EXPECT_FALSE(physics.Raycast({0.9f, 1.2f}, {1, 0}, 3, kGround));
    // A face beside a one-way platform's thin box is still a wall below the platform.
    DrawTileMap(world, {"-#"}, 9, {20, 0});
    const RaycastHit under = physics.Raycast({20.5f, 0.5f}, {1, 0}, 5, kGround);
    ASSERT_TRUE(under);
    EXPECT_EQ(under.point.x, 21.0f);
}

TEST_F(RaycastTest, OneWayTileIsAThinBoxAlongTheCellTop) {
    DrawTileMap(world, {"---"}, 14, {0, 2});
    const RaycastHit down = physics.Raycast({1.5f, 5.0f}, {0, -1}, 10, kOneWayLayer);
    ASSERT_TRUE(down);
    EXPECT_EQ(down.point.y, 3.0f);
    EXPECT_EQ(down.normal, Vector2(0, 1));
    const RaycastHit up = physics.Raycast({1.5f, 0.0f}, {0, 1}, 10, kOneWayLayer);
    ASSERT_TRUE(up);
    EXPECT_NEAR(up.point.y, 3.0f - TileMapCollider::kOneWayThickness, 1e-6f);
    EXPECT_EQ(up.normal, Vector2(0, -1));
    // Sideways along the row the joins between platform tiles are not walls.
    EXPECT_FALSE(physics.Raycast({0.5f, 2.95f}, {1, 0}, 10, kOneWayLayer));
}

TEST_F(RaycastTest, NeverReportsTriggers) {
    AddBox(world, "Coin", {2, 0}, {1, 1}, 11, true);
    AddBox(world, "Wall", {5, 0}, {1, 1}, 9);
    const RaycastHit hit = physics.Raycast({0, 0}, {1, 0}, 10, kAll);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.sceneObject().name(), "Wall");
}

TEST_F(RaycastTest, ClearedCellIsGoneForLaterRays) {
    TileMap& bricks = DrawTileMap(world, {"###"}, 9, {0, 3});
    AddBox(world, "Sky", {1.5f, 10}, {3, 1});
    const RaycastHit first = physics.Raycast({1.5f, 0}, {0, 1}, 20, kGround);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.point.y, 3.0f);
    const Cell struck = bricks.WorldToCell(first.point + Vector2(0, 0.01f));
    EXPECT_EQ(struck, (Cell{1, 0}));

    bricks.ClearTile(struck);
    const RaycastHit second = physics.Raycast({1.5f, 0}, {0, 1}, 20, kGround);
    ASSERT_TRUE(second);
    EXPECT_EQ(second.sceneObject().name(), "Sky");
    // Its neighbours stay, and a ray inside them no longer meets a shared face: the cleared side is open.
    EXPECT_TRUE(physics.Raycast({0.5f, 0}, {0, 1}, 20, kGround).sceneObject().name() == "Tiles");
    const RaycastHit fromLeft = physics.Raycast({-1.0f, 3.5f}, {1, 0}, 20, kGround);
    ASSERT_TRUE(fromLeft);
    EXPECT_EQ(fromLeft.point.x, 0.0f);
    const RaycastHit fromGap = physics.Raycast({1.5f, 3.5f}, {1, 0}, 20, kGround);
    ASSERT_TRUE(fromGap);
    EXPECT_EQ(fromGap.point.x, 2.0f);
    EXPECT_EQ(fromGap.normal, Vector2(-1, 0));

    // Putting a tile back brings its shape back.
    bricks.SetTile(struck, test::kFull);
    EXPECT_EQ(physics.Raycast({1.5f, 0}, {0, 1}, 20, kGround).point.y, 3.0f);
}

TEST_F(RaycastTest, SeesBoxesWhereTheyAreNow) {
    BoxCollider& box = AddBox(world, "Mover", {2, 0}, {1, 1});
    EXPECT_EQ(physics.Raycast({0, 0}, {1, 0}, 10, kAll).point.x, 1.5f);
    // Moved in this same frame, before the next ray.
    box.sceneObject().Translate({3, 0, 0});
    EXPECT_EQ(physics.Raycast({0, 0}, {1, 0}, 10, kAll).point.x, 4.5f);
    // Scaled, with an offset.
    box.sceneObject().SetLocalScale({2, 4, 1});
    box.offset = {0.5f, 0};
    EXPECT_EQ(physics.Raycast({0, 0}, {1, 0}, 10, kAll).point.x, 5.0f);
    EXPECT_EQ(box.bounds().min(), Vector2(5.0f, -2.0f));
    EXPECT_EQ(box.bounds().max(), Vector2(7.0f, 2.0f));
    // Through a parent that moves.
    SceneObject& parent = world.CreateObject("Parent");
    box.sceneObject().SetParent(&parent);
    parent.SetPosition({-10, 0, 0});
    EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 10, kAll));
    EXPECT_EQ(physics.Raycast({0, 0}, {-1, 0}, 20, kAll).point.x, -3.0f);
}

// Between rays only the colliders whose objects moved are brought up to date: each of a row of walkers
// steps in turn and casts, as enemies do in a frame, and every ray sees every box where it is now.
TEST_F(RaycastTest, SeesEachMovedBoxAmongManyAtTheNextRay) {
    std::vector<BoxCollider*> row;
    for (int i = 0; i < 6; ++i) {
        row.push_back(&AddBox(world, "Walker", {2.0f * static_cast<float>(i), 0}, {1, 1}));
    }
    // Past the contact pass: none of them is new any more.
    world.Step(1 / 60.f);
    EXPECT_EQ(physics.Raycast({-2, 0}, {1, 0}, 20, kAll).point.x, -0.5f);
    for (int step = 1; step <= 3; ++step) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            SceneObject& o = row[i]->sceneObject();
            o.Translate({0, 1, 0});
            // The box just moved, from below and from its old row.
            const float x = o.position().x;
            const RaycastHit up = physics.Raycast({x, -5}, {0, 1}, 20, kAll);
            ASSERT_TRUE(up) << "walker " << i << " step " << step;
            EXPECT_EQ(up.point.y, static_cast<float>(step) - 0.5f) << "walker " << i << " step " << step;
            // One that moved earlier and has not moved since.
            if (i > 0) {
                const float before = row[i - 1]->sceneObject().position().x;
                EXPECT_EQ(physics.Raycast({before, -5}, {0, 1}, 20, kAll).point.y,
                          static_cast<float>(step) - 0.5f);
            }
        }
    }
    // A box whose parent moved counts as moved.
    SceneObject& parent = world.CreateObject("Parent");
    row[3]->sceneObject().SetParent(&parent);
    EXPECT_EQ(physics.Raycast({6, -5}, {0, 1}, 20, kAll).point.y, 2.5f);
    parent.Translate({0, 4, 0});
    EXPECT_EQ(physics.Raycast({6, -5}, {0, 1}, 20, kAll).point.y, 6.5f);
}

// A ray's answer among boxes is that of trying Box2D's polygon test on every box, whatever the ray may skip:
// boxes that move between rays (some through a parent), a wide one reaching in from far to the left, one
// far down out of everything's way, rays that start inside boxes, end on them or are too short to reach
// them. The distance is compared to the bit; the box where only one is nearest.
TEST_F(RaycastTest, AgreesWithTestingEveryBoxAsBoxesMove) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> along(0.0f, 40.0f);
    std::uniform_real_distribution<float> up(0.0f, 10.0f);
    std::uniform_real_distribution<float> size(0.2f, 2.0f);
    std::uniform_real_distribution<float> step(-0.3f, 0.3f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> reach(0.01f, 12.0f);
    std::vector<BoxCollider*> boxes;
    SceneObject& carrier = world.CreateObject("Carrier");
    for (int i = 0; i < 40; ++i) {
        BoxCollider& box = AddBox(world, "Box", {along(random), up(random)}, {size(random), size(random)});
        if (i % 5 == 0) {
            box.sceneObject().SetParent(&carrier);
        }
        boxes.push_back(&box);
    }
    boxes.push_back(&AddBox(world, "Wide", {-10.0f, 5.0f}, {60.0f, 0.5f}));
    boxes.push_back(&AddBox(world, "FarDown", {5.0f, -5.0e6f}, {2.0f, 2.0f}));
    world.Step(1 / 60.f);

    int hits = 0;
    for (int round = 0; round < 60; ++round) {
        for (int i = 0; i < 40; i += 3) {
            boxes[static_cast<std::size_t>((i + round) % 40)]->sceneObject().Translate(
                {step(random), step(random), 0});
        }
        if (round % 4 == 0) {
            carrier.Translate({step(random), step(random), 0});
        }
        for (int n = 0; n < 40; ++n) {
            const Vector2 origin = n % 4 == 0 ? boxes[static_cast<std::size_t>(n)]->bounds().center
                                              : Vector2{along(random), up(random)};
            const float turn = n % 3 == 0 ? static_cast<float>(n % 4) * 1.5707964f : angle(random);
            const Vector2 direction{std::cos(turn), std::sin(turn)};
            const float distance = reach(random);
            const RaycastHit hit = physics.Raycast(origin, direction, distance, kAll);

            // Every box, as the physics makes its polygon.
            const Vector2 unit = direction / direction.Length();
            const Vector2 end = origin + unit * distance;
            b2RayCastInput input;
            input.p1 = {origin.x, origin.y};
            input.p2 = {end.x, end.y};
            input.maxFraction = 1.0f;
            b2Transform identity;
            identity.SetIdentity();
            float nearest = 2.0f;
            int atNearest = 0;
            const BoxCollider* nearestBox = nullptr;
            for (const BoxCollider* box : boxes) {
                const Bounds b = box->bounds();
                b2PolygonShape polygon;
                polygon.SetAsBox(b.extents.x, b.extents.y, {b.center.x, b.center.y}, 0.0f);
                b2RayCastOutput out;
                if (!polygon.RayCast(&out, input, identity, 0) || out.fraction > nearest) {
                    continue;
                }
                atNearest = out.fraction == nearest ? atNearest + 1 : 1;
                nearest = out.fraction;
                nearestBox = box;
            }
            ASSERT_EQ(static_cast<bool>(hit), atNearest > 0) << "round " << round << " ray " << n;
            if (hit) {
                ++hits;
                EXPECT_EQ(hit.distance, nearest * distance) << "round " << round << " ray " << n;
                if (atNearest == 1) {
                    EXPECT_EQ(hit.collider, nearestBox) << "round " << round << " ray " << n;
                }
            }
        }
    }
    EXPECT_GT(hits, 300);
}

// A collider's trigger flag, or a tile map put under a collider that waited for one, changes nothing that
// moves: it is seen once anything has moved, as a box that did not move itself.
TEST_F(RaycastTest, TriggerFlagChangeIsSeenOnceAnythingMoved) {
    BoxCollider& coin = AddBox(world, "Coin", {2, 0}, {1, 1}, 9, true);
    AddBox(world, "Wall", {5, 0}, {1, 1});
    SceneObject& elsewhere = AddBox(world, "Elsewhere", {0, 50}, {1, 1}).sceneObject();
    world.Step(1 / 60.f);
    EXPECT_EQ(physics.Raycast({0, 0}, {1, 0}, 10, kAll).sceneObject().name(), "Wall");
    coin.isTrigger = false;
    elsewhere.Translate({1, 0, 0});
    EXPECT_EQ(physics.Raycast({0, 0}, {1, 0}, 10, kAll).sceneObject().name(), "Coin");
    world.Step(1 / 60.f);
    coin.isTrigger = true;
    elsewhere.Translate({1, 0, 0});
    EXPECT_EQ(physics.Raycast({0, 0}, {1, 0}, 10, kAll).sceneObject().name(), "Wall");
}

// The same after many rays that each followed one moved object only, as walkers' rays do.
TEST_F(RaycastTest, TriggerFlagChangeIsSeenAmongRaysThatFollowOneMoverEach) {
    BoxCollider& coin = AddBox(world, "Coin", {2, 0}, {1, 1}, 9, true);
    AddBox(world, "Wall", {5, 0}, {1, 1});
    SceneObject& walker = AddBox(world, "Walker", {0, 50}, {1, 1}).sceneObject();
    world.Step(1 / 60.f);
    for (int i = 0; i < 3; ++i) {
        walker.Translate({1, 0, 0});
        EXPECT_EQ(physics.Raycast({0, 0}, {1, 0}, 10, kAll).sceneObject().name(), "Wall");
    }
    coin.isTrigger = false;
    walker.Translate({1, 0, 0});
    EXPECT_EQ(physics.Raycast({0, 0}, {1, 0}, 10, kAll).sceneObject().name(), "Coin");
    walker.Translate({1, 0, 0});
    EXPECT_EQ(physics.Raycast({0, 0}, {1, 0}, 10, kAll).sceneObject().name(), "Coin");
    coin.isTrigger = true;
    walker.Translate({1, 0, 0});
    EXPECT_EQ(physics.Raycast({0, 0}, {1, 0}, 10, kAll).sceneObject().name(), "Wall");
}

TEST_F(RaycastTest, TileMapColliderWaitingForItsMapFindsItOnceAnythingMoved) {
    SceneObject& o = world.CreateObject("Late");
    o.SetLayer(9);
    o.AddBehaviour<TileMapCollider>();
    SceneObject& elsewhere = AddBox(world, "Elsewhere", {0, 50}, {1, 1}).sceneObject();
    world.Step(1 / 60.f);
    EXPECT_FALSE(physics.Raycast({0.5f, 5}, {0, -1}, 20, kGround));
    elsewhere.Translate({1, 0, 0});
    EXPECT_FALSE(physics.Raycast({0.5f, 5}, {0, -1}, 20, kGround));
    TileMap& map = o.AddBehaviour<TileMap>();
    map.SetTiles(test::ShapesTileset(), {0, 0}, 1, 1, {test::kFull});
    elsewhere.Translate({1, 0, 0});
    const RaycastHit hit = physics.Raycast({0.5f, 5}, {0, -1}, 20, kGround);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.point.y, 1.0f);
}

// Rays find a tile map's cells through its grid: a ray along a cell's edge still meets the cell it only
// touches, on a map at its place and at a moved and scaled one.
TEST_F(RaycastTest, RayAlongACellEdgeMeetsTheCellItTouches) {
    struct Case {
        const char* name;
        Vector3 place;
        float scale;
    };
    const Case cases[] = {{"in place", {0, 0, 0}, 1.0f}, {"moved and scaled", {5, -3, 0}, 2.0f}};
    for (const Case& c : cases) {
        World here;
        Physics& rays = here.Get<Physics>();
        TileMap& map = DrawTileMap(here, {"..", "#."}, 9);
        map.sceneObject().SetPosition(c.place);
        map.sceneObject().SetLocalScale({c.scale, c.scale, 1});
        here.Step(1 / 60.f);
        const auto at = [&](float x, float y) {
            return Vector2(c.place.x + c.scale * x, c.place.y + c.scale * y);
        };
        // Down the line between the solid cell and the empty one.
        const RaycastHit down = rays.Raycast(at(1, 2), {0, -1}, 10, kGround);
        ASSERT_TRUE(down) << c.name;
        EXPECT_EQ(down.point, at(1, 1)) << c.name;
        EXPECT_EQ(down.normal, Vector2(0, 1)) << c.name;
        // Along the line between the solid cell and the empty one above it.
        const RaycastHit across = rays.Raycast(at(-1, 1), {1, 0}, 10, kGround);
        ASSERT_TRUE(across) << c.name;
        EXPECT_EQ(across.point, at(0, 1)) << c.name;
        EXPECT_EQ(across.normal, Vector2(-1, 0)) << c.name;
        // Beyond the map's last cell there is nothing.
        EXPECT_FALSE(rays.Raycast(at(2.5f, 2), {0, -1}, 10, kGround)) << c.name;
    }
}

TEST_F(RaycastTest, FollowsEnablingActivationAndDestruction) {
    BoxCollider& box = AddBox(world, "Box", {2, 0}, {1, 1});
    SceneObject& o = box.sceneObject();
    box.SetEnabled(false);
    EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 10, kAll));
    box.SetEnabled(true);
    EXPECT_TRUE(physics.Raycast({0, 0}, {1, 0}, 10, kAll));
    o.SetActive(false);
    EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 10, kAll));
    o.SetActive(true);
    EXPECT_TRUE(physics.Raycast({0, 0}, {1, 0}, 10, kAll));
    world.Destroy(o);
    world.Step(1 / 60.f);
    EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 10, kAll));
    EXPECT_EQ(physics.colliderCount(), 0);
    EXPECT_EQ(physics.shapeCount(), 0);
}

TEST_F(RaycastTest, TileMapColliderFollowsTheMapsPlaceAndGrid) {
    TileMap& map = DrawTileMap(world, {"#"}, 9, {0, 0});
    map.sceneObject().SetPosition({5, -3, 0});
    const RaycastHit hit = physics.Raycast({5.5f, 5}, {0, -1}, 20, kGround);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.point.y, -2.0f);

    map.SetTiles(test::ShapesTileset(), {-2, 0}, 2, 1, {test::kFull, test::kFull});
    EXPECT_FALSE(physics.Raycast({5.5f, 5}, {0, -1}, 20, kGround));
    EXPECT_EQ(physics.Raycast({3.5f, 5}, {0, -1}, 20, kGround).point.y, -2.0f);
    EXPECT_EQ(physics.shapeCount(), 2);
}

} // namespace
} // namespace engine::testing
