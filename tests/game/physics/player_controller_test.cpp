// The ray-cast controller on small drawn levels: walls, slopes, small obstacles, one-way platforms,
// ceilings and landings on enemies.

#include "game/fixture_world.hpp"
#include "ground_overlap.hpp"

#include "engine/physics/box_collider.hpp"
#include "game/physics/player_controller.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector2;
using game::PlayerController;

constexpr float kSkin = 0.02f;

struct Runner {
    engine::SceneObject* object = nullptr;
    PlayerController* controller = nullptr;
    int topHits = 0;
    int bottomHits = 0;
    int rightHits = 0;
    engine::RaycastHit lastBottom;
};

// A 0.8 x 1.0 runner standing with its feet at `feet`, with the game's masks.
Runner MakeRunner(test::FixtureWorld& f, Vector2 feet) {
    auto& o = f.world.CreateObject("Player");
    o.SetTag("Player");
    o.SetLayer(8);
    o.SetPosition({feet.x, feet.y, 0.0f});
    auto& box = o.AddBehaviour<engine::BoxCollider>();
    box.size = {0.8f, 1.0f};
    box.offset = {0.0f, 0.5f};
    auto& c = o.AddBehaviour<PlayerController>();
    c.platformMask = engine::LayerMask::Layer(9);
    c.horizontalMask = engine::LayerMask::Layer(9);
    c.oneWayPlatformMask = engine::LayerMask::Layer(14);
    c.enemyMask = engine::LayerMask::Layer(10);
    c.obstacleMask = engine::LayerMask::Layer(15);
    c.triggerMask = engine::LayerMask::Layer(11) | engine::LayerMask::Layer(12);
    c.InitializeController();
    Runner r;
    r.object = &o;
    r.controller = &c;
    return r;
}

void Count(Runner& r) {
    r.controller->onTopHit.Add([&r](engine::RaycastHit) { ++r.topHits; });
    r.controller->onBottomHit.Add([&r](engine::RaycastHit h) {
        ++r.bottomHits;
        r.lastBottom = h;
    });
    r.controller->onRightHit.Add([&r](engine::RaycastHit) { ++r.rightHits; });
}

// Moves once inside a frame so that the frame time is known (1/60 s).
Vector2 MoveOnce(test::FixtureWorld& f, Runner& r, Vector2 d) {
    f.Step();
    const engine::Vector3 before = r.object->position();
    r.controller->Move(d);
    const engine::Vector3 after = r.object->position();
    return {after.x - before.x, after.y - before.y};
}

TEST(PlayerControllerTest, StandingStillFeelsGroundBelowAndAWallTouchingTheRight) {
    test::FixtureWorld f({
        "  #",
        "  #",
        "###",
    });
    // Run into the wall at x = 2, then stand still.
    Runner r = MakeRunner(f, {1.3f, 1.0f});
    MoveOnce(f, r, {0.5f, 0.0f});
    const Vector2 moved = MoveOnce(f, r, {0.0f, 0.0f});
    const auto& cs = r.controller->collisionState;
    EXPECT_TRUE(cs.below);
    EXPECT_TRUE(cs.right);
    EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
}

TEST(PlayerControllerTest, StandingStillOrFallingStraightKeepsTheWayTheRunnerFaces) {
    for (const float way : {1.0f, -1.0f}) {
        SCOPED_TRACE(way);
        test::FixtureWorld f(test::FlatLevel(10, 6));
        Runner r = MakeRunner(f, {5.0f, 3.0f});
        MoveOnce(f, r, {0.1f * way, 0.0f});
        ASSERT_EQ(r.controller->collisionState.faceDirection, static_cast<int>(way));
        MoveOnce(f, r, {0.0f, 0.0f});
        EXPECT_EQ(r.controller->collisionState.faceDirection, static_cast<int>(way));
        MoveOnce(f, r, {0.0f, -0.2f});
        EXPECT_EQ(r.controller->collisionState.faceDirection, static_cast<int>(way));
    }
}

TEST(PlayerControllerTest, RunningIntoAVerticalWallStopsAtTheGapLessTheSkin) {
    test::FixtureWorld f({
        "     #",
        "     #",
        "######",
    });
    Runner r = MakeRunner(f, {4.3f, 1.0f}); // right face at 4.7: a 0.3 gap
    const Vector2 moved = MoveOnce(f, r, {0.5f, 0.0f});
    const auto& cs = r.controller->collisionState;
    EXPECT_TRUE(cs.right);
    EXPECT_FALSE(cs.movingUpSlope);
    // The rays start a skin inside the face: the gap they see is 0.3 + skin, less the skin again.
    EXPECT_NEAR(moved.x, 0.3f, 1e-4f);
    EXPECT_EQ(cs.faceDirection, 1);
}

TEST(PlayerControllerTest, ClimbsASlopeEitherWayRisingAsMuchAsItAdvancesAndRestingOnIt) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        float feetX; // 0.1 from the slope's foot
        float stride;
    };
    const Case cases[] = {
        {"rising right", {"        ", "      /#", "     /##", "    /###", "########"}, 3.5f, 0.078f},
        {"rising left", {"        ", "#\\      ", "##\\     ", "###\\    ", "########"}, 4.5f, -0.078f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureWorld f(c.rows);
        Runner r = MakeRunner(f, {c.feetX, 1.0f});
        const auto solid = test::SolidTileMaps(f.world);
        const auto& cs = r.controller->collisionState;
        // The first step closes the gap to the slope while it climbs, so the box ends resting on it.
        Vector2 moved = MoveOnce(f, r, {2.5f * c.stride, 0.0f});
        EXPECT_TRUE(cs.movingUpSlope);
        EXPECT_TRUE(cs.below);
        EXPECT_FALSE(cs.right || cs.left);
        EXPECT_NEAR(moved.x, 2.5f * c.stride, 1e-5f);
        EXPECT_NEAR(moved.y, 2.5f * std::abs(c.stride) - 0.1f, 1e-4f);
        // From then on every step climbs the whole stride, and as much as it advances: no crawling, and
        // going left it rises too.
        for (int i = 0; i < 20; ++i) {
            moved = MoveOnce(f, r, {c.stride, 0.0f});
            EXPECT_TRUE(cs.below) << i;
            EXPECT_NEAR(moved.x, c.stride, 1e-5f) << i;
            EXPECT_NEAR(moved.y, std::abs(c.stride), 1e-4f) << i;
            const engine::Bounds b = r.object->GetBehaviour<engine::BoxCollider>()->bounds();
            EXPECT_LT(test::SolidOverlap(solid, {b.min().x, b.min().y, b.max().x, b.max().y}).depth, 1e-4f)
                << i;
        }
    }
}

TEST(PlayerControllerTest, ASlopeMetAtHeadHeightStopsTheRunnerLikeAWall) {
    test::FixtureWorld f({
        "       ",
        "     /#",
        "       ",
    });
    // In the air, its feet half a tile under the slope's foot: the upper rays meet the slope.
    Runner r = MakeRunner(f, {4.5f, 0.45f});
    const Vector2 moved = MoveOnce(f, r, {0.2f, 0.0f});
    const auto& cs = r.controller->collisionState;
    EXPECT_TRUE(cs.right);
    EXPECT_FALSE(cs.below);
    EXPECT_LT(moved.x, 0.15f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
}

TEST(PlayerControllerTest, SmallObstacleRaisesOnRightHitOnceAndDoesNotStopTheRunner) {
    test::FixtureWorld f({
        "     ",
        "   o ",
        "#####",
    });
    Runner r = MakeRunner(f, {2.5f, 1.0f});
    Count(r);
    const Vector2 moved = MoveOnce(f, r, {0.1f, 0.0f});
    EXPECT_EQ(r.rightHits, 1);
    EXPECT_FALSE(r.controller->collisionState.right);
    EXPECT_NEAR(moved.x, 0.1f, 1e-6f);
}

TEST(PlayerControllerTest, OneWayPlatformIsStillHitByTheMoveThatLeavesTheGroundOnly) {
    test::FixtureWorld f({
        "     ",
        "  =  ",
        "     ",
        "#####",
    });
    Runner r = MakeRunner(f, {2.5f, 1.0f});
    MoveOnce(f, r, {0.0f, 0.0f}); // grounded
    ASSERT_TRUE(r.controller->collisionState.below);
    // Rising from the ground this move: the platform (bottom of its thin top slab) stops it.
    Vector2 moved = MoveOnce(f, r, {0.0f, 1.5f});
    EXPECT_TRUE(r.controller->collisionState.above);
    EXPECT_LT(moved.y, 1.5f);
    // Now in the air: the next rise passes through.
    moved = MoveOnce(f, r, {0.0f, 1.5f});
    EXPECT_FALSE(r.controller->collisionState.above);
    EXPECT_NEAR(moved.y, 1.5f, 1e-6f);
}

TEST(PlayerControllerTest, LandingOnAnEnemyRaisesOnBottomHitOnceAndSkipsTheRaysToItsRight) {
    test::FixtureWorld f({
        "     ",
        "     ",
        "  E  ",
        "#####",
    });
    // Falling onto the enemy box (cells x = 2, top at y = 2), the runner's left rays over it.
    Runner r = MakeRunner(f, {2.6f, 2.1f});
    Count(r);
    MoveOnce(f, r, {0.0f, -0.3f});
    EXPECT_EQ(r.bottomHits, 1);
    EXPECT_EQ(r.lastBottom.sceneObject().layer(), 10);
    EXPECT_FALSE(r.controller->collisionState.below);
}

TEST(PlayerControllerTest, FallingPastALedgesTopTheRunnerMeetsItsFace) {
    test::FixtureWorld f({
        "      ",
        "      ",
        "    ##",
        "######",
    });
    // Feet 0.3 over the ledge's top (y = 2), front 0.1 short of its face (x = 4), falling 0.5 this frame:
    // the sideways rays look where the runner falls to, so the face stops it and it can slide down.
    Runner r = MakeRunner(f, {3.5f, 2.3f});
    const Vector2 moved = MoveOnce(f, r, {0.3f, -0.5f});
    const auto& cs = r.controller->collisionState;
    EXPECT_TRUE(cs.right);
    EXPECT_FALSE(cs.below);
    EXPECT_NEAR(moved.x, 0.1f, 1e-4f);
    EXPECT_NEAR(moved.y, -0.5f, 1e-4f);
}

TEST(PlayerControllerTest, AHeadHitIsReportedForTheSecondRayFromTheLeftOnly) {
    // The runner's upward rays start at x - 0.38, x - 0.127, x + 0.127 and x + 0.38.
    struct Case {
        const char* name;
        const char* ceiling; // the row three tiles up, over the floor
        float feetX;
        int topHits;
        float hitX; // where the reported hit is
    };
    const Case cases[] = {
        {"under a whole ceiling", "######", 3.5f, 1, 3.5f - 0.38f + 0.76f / 3.0f},
        {"only the first ray under it", "###   ", 3.28f, 0, 0.0f},
        {"all but the first ray under it", "   ###", 3.28f, 1, 3.28f - 0.38f + 0.76f / 3.0f},
        {"only the last two rays under it", "   ###", 2.95f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureWorld f({c.ceiling, "      ", "      ", "######"});
        Runner r = MakeRunner(f, {c.feetX, 1.0f});
        float hitX = 0.0f;
        r.controller->onTopHit.Add([&](engine::RaycastHit h) {
            ++r.topHits;
            hitX = h.point.x;
        });
        MoveOnce(f, r, {0.0f, 0.0f});
        MoveOnce(f, r, {0.0f, 1.5f});
        EXPECT_TRUE(r.controller->collisionState.above);
        EXPECT_EQ(r.topHits, c.topHits);
        if (c.topHits > 0) {
            EXPECT_NEAR(hitX, c.hitX, 1e-4f);
        }
    }
}

} // namespace
