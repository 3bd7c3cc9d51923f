// Enemies built as the level files place them, on small drawn levels: they start when they come into the
// main camera's view, walk at 2.5 units per second, turn at walls, walk off ledges, stop and resume with
// the runner, take the runner's gravity as it is when seen, and go a second after being stomped.

#include "game/fixture_world.hpp"

#include "engine/anim/animator.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/level/enemy.hpp"
#include "game/level/enemy_movement.hpp"
#include "game/player/player_input.hpp"
#include "game/scenes/level_scenes.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

using game::EnemyMovement;
using game::PlayerInput;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kWalk = 2.5f * kDt; // one frame's step
constexpr float kSkin = 0.02f;      // the walkers' skin in the level scenes

// Walls on both sides of a floor; the runner stands at the right wall, out of the enemies' way.
const std::vector<std::string> kWalledFloor = {
    "##                                    ##", // y = 3
    "##                                    ##", // y = 2
    "##                                    ##", // y = 1
    "########################################", // y = 0
};

// A floor three units up from x = 20 on, the low floor to its left.
const std::vector<std::string> kLedge = {
    "                                      ##", // y = 6
    "                                      ##", // y = 5
    "                                      ##", // y = 4
    "                    ####################", // y = 3
    "                    ####################", // y = 2
    "                    ####################", // y = 1
    "########################################", // y = 0
};
constexpr float kLedgeEdgeX = 20.0f;

class EnemyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process-wide: as at program start, before any runner was set up.
        PlayerInput::normalGravity = 0.0f;
    }
    void TearDown() override { PlayerInput::normalGravity = 0.0f; }

    // The level with the runner at `runnerFeet` (not yet set up) and the main camera far away.
    void Build(const std::vector<std::string>& rows, engine::Vector3 runnerFeet) {
        fixture = std::make_unique<test::FixtureWorld>(rows);
        player = fixture->AddRunner(runnerFeet).GetBehaviour<PlayerInput>();
        // 40 units across: the whole drawn level.
        camera = &fixture->AddMainCamera(11.25f);
        LookAway();
        Step();
    }
    EnemyMovement& AddWalker(engine::Vector3 feet, bool isGoingRight = false) {
        return *AddEnemy(feet, 0, isGoingRight).GetBehaviour<EnemyMovement>();
    }
    engine::SceneObject& AddEnemy(engine::Vector3 feet, int enemyType, bool isGoingRight = false) {
        engine::SceneObject& o = fixture->world.CreateObject("Enemy");
        o.SetPosition(feet);
        game::BuildEnemy(o, enemyType, isGoingRight);
        return o;
    }
    void LookAtLevel() { camera->SetPosition({20.0f, 3.0f, -10.0f}); }
    void LookAway() { camera->SetPosition({-100.0f, 3.0f, -10.0f}); }
    void Step(int n = 1) { fixture->Step(n); }
    static float X(const EnemyMovement& e) { return e.sceneObject().position().x; }
    static float Y(const EnemyMovement& e) { return e.sceneObject().position().y; }
    static float LeftEdge(const EnemyMovement& e) {
        return e.sceneObject().GetBehaviour<engine::BoxCollider>()->bounds().min().x;
    }

    std::unique_ptr<test::FixtureWorld> fixture;
    PlayerInput* player = nullptr;
    engine::SceneObject* camera = nullptr;
};

TEST_F(EnemyTest, DoesNothingUntilItComesIntoView) {
    Build(kWalledFloor, {34, 1, 0});
    player->InitializePlayer();
    EnemyMovement& walker = AddWalker({10, 1, 0});
    Step(30);
    EXPECT_FALSE(walker.moving());
    EXPECT_EQ(X(walker), 10.0f);

    LookAtLevel();
    Step(); // seen at the end of this frame; walks from the next
    EXPECT_TRUE(walker.moving());
    EXPECT_EQ(X(walker), 10.0f);
    Step();
    EXPECT_NEAR(X(walker), 10.0f - kWalk, 1e-5f);
}

TEST_F(EnemyTest, WalksAtTwoAndAHalfFacingItsWay) {
    struct Case {
        bool isGoingRight;
        float direction;
        float facing; // degrees about the vertical axis: the pictures face left at 0
    };
    for (const Case c : {Case{false, -1.0f, 0.0f}, Case{true, 1.0f, 180.0f}}) {
        SCOPED_TRACE(c.isGoingRight ? "placed going right" : "placed going left");
        Build(kWalledFloor, {34, 1, 0});
        player->InitializePlayer();
        EnemyMovement& walker = AddWalker({15, 1, 0}, c.isGoingRight);
        LookAtLevel();
        Step(); // seen
        Step(60);
        EXPECT_NEAR(X(walker), 15.0f + c.direction * 2.5f, 1e-3f);
        EXPECT_NEAR(Y(walker), 1.0f, 1e-5f); // stands on the floor
        EXPECT_EQ(walker.currentVelocity().x, c.direction * 2.5f);
        EXPECT_EQ(walker.sceneObject().eulerAngles().y, c.facing);
    }
}

TEST_F(EnemyTest, TurnsWhereItsShortRayMeetsAWallAndWalksBack) {
    Build(kWalledFloor, {34, 1, 0});
    player->InitializePlayer();
    EnemyMovement& walker = AddWalker({6, 1, 0});
    LookAtLevel();
    Step();
    const float wall = 2.0f;
    float gapBeforeTurn = 0.0f;
    float closest = 100.0f;
    for (int i = 0; i < 240 && !walker.isGoingRight; ++i) {
        gapBeforeTurn = LeftEdge(walker) - wall;
        Step();
        closest = std::min(closest, LeftEdge(walker) - wall);
    }
    ASSERT_TRUE(walker.isGoingRight);
    // The ray starts a skin inside the box and reaches four skins: it meets the wall three skins out.
    EXPECT_LE(gapBeforeTurn, 3.0f * kSkin + 1e-4f);
    EXPECT_GT(gapBeforeTurn, 3.0f * kSkin - kWalk - 1e-4f);
    // The turning frame's step is not shortened, so it may go less than a step into the wall, no more.
    EXPECT_GT(closest, -kWalk);
    // It faces its new way at once and walks it from the next frame.
    EXPECT_EQ(walker.sceneObject().eulerAngles().y, 180.0f);
    const float x = X(walker);
    Step(60);
    EXPECT_NEAR(X(walker), x + 2.5f, 1e-3f);
}

TEST_F(EnemyTest, WalksOffALedgeOnceItsMiddleIsPastTheEdgeAndFallsOntoTheFloorBelow) {
    Build(kLedge, {34, 4, 0});
    player->InitializePlayer();
    EnemyMovement& walker = AddWalker({26, 4, 0});
    LookAtLevel();
    Step();
    float xAtDrop = 0.0f;
    for (int i = 0; i < 240 && Y(walker) == 4.0f; ++i) {
        xAtDrop = X(walker);
        Step();
    }
    ASSERT_LT(Y(walker), 4.0f);
    // It does not turn at the ledge: the last frame on the high floor began with its middle at the edge.
    EXPECT_FALSE(walker.isGoingRight);
    EXPECT_LE(xAtDrop, kLedgeEdgeX + 1e-4f);
    EXPECT_GT(xAtDrop, kLedgeEdgeX - 2.0f * kWalk);

    // A free fall under the runner's gravity until the floor is within a unit, then straight onto it.
    float lastY = Y(walker);
    float fallSpeed = 0.0f;
    int frames = 0;
    while (Y(walker) > 1.0f && frames++ < 120) {
        Step();
        const float drop = lastY - Y(walker);
        EXPECT_GT(drop, fallSpeed) << "frame " << frames;
        fallSpeed = drop;
        lastY = Y(walker);
    }
    EXPECT_NEAR(Y(walker), 1.0f, 1e-4f);
    EXPECT_EQ(walker.currentVelocity().y, 0.0f);
    const float x = X(walker);
    Step(30);
    EXPECT_NEAR(X(walker), x - 0.5f * 2.5f, 1e-3f);
    EXPECT_NEAR(Y(walker), 1.0f, 1e-4f);
}

TEST_F(EnemyTest, StopsAndResumesWithTheRunnerKeepingItsVelocity) {
    Build(kLedge, {34, 4, 0});
    player->InitializePlayer();
    EnemyMovement& faller = AddWalker({21, 4, 0});
    EnemyMovement& walker = AddWalker({30, 4, 0});
    LookAtLevel();
    Step();
    ASSERT_TRUE([&] {
        for (int i = 0; i < 120; ++i, Step()) {
            if (faller.currentVelocity().y < -3.0f) {
                return true;
            }
        }
        return false;
    }());

    player->StopPlayer(); // pause, death or level end
    const engine::Vector2 fallerVelocity = faller.currentVelocity();
    const engine::Vector3 fallerAt = faller.sceneObject().position();
    const engine::Vector3 walkerAt = walker.sceneObject().position();
    Step(45);
    EXPECT_FALSE(faller.moving());
    EXPECT_FALSE(walker.moving());
    EXPECT_EQ(faller.sceneObject().position(), fallerAt);
    EXPECT_EQ(walker.sceneObject().position(), walkerAt);
    EXPECT_EQ(faller.currentVelocity(), fallerVelocity);

    player->StartPlayer(); // resume or respawn
    Step();
    EXPECT_NEAR(faller.currentVelocity().y, fallerVelocity.y - PlayerInput::normalGravity * kDt, 1e-4f);
    EXPECT_LT(faller.sceneObject().position().y, fallerAt.y);
    EXPECT_NEAR(walker.sceneObject().position().x, walkerAt.x - kWalk, 1e-5f);
}

TEST_F(EnemyTest, SeenBeforeAnyRunnerWasSetUpItHasNoGravityUntilItIsSeenAgain) {
    Build(kLedge, {34, 4, 0});
    // Half a unit above the high floor: within reach of its downward ray.
    EnemyMovement& walker = AddWalker({26, 4.5f, 0});
    LookAtLevel();
    Step();
    EXPECT_EQ(walker.currentGravity(), 0.0f);
    Step();
    EXPECT_NEAR(Y(walker), 4.0f, 1e-4f); // only the snap onto the floor moves it down
    // Past the ledge there is nothing within a unit below: with no gravity it walks on at its height.
    Step(180);
    ASSERT_LT(X(walker), kLedgeEdgeX - 1.0f);
    EXPECT_NEAR(Y(walker), 4.0f, 1e-4f);

    // The runner's set-up does not reach an enemy already seen...
    player->InitializePlayer();
    Step(10);
    EXPECT_EQ(walker.currentGravity(), 0.0f);
    EXPECT_NEAR(Y(walker), 4.0f, 1e-4f);

    // ...coming into view again does, and it walks again even while the runner is stopped.
    player->StopPlayer();
    LookAway();
    Step();
    LookAtLevel();
    Step();
    EXPECT_EQ(walker.currentGravity(), PlayerInput::normalGravity);
    EXPECT_GT(walker.currentGravity(), 0.0f);
    EXPECT_TRUE(walker.moving());
    Step(60);
    EXPECT_NEAR(Y(walker), 1.0f, 1e-4f);
    // Seen twice, it still stops and starts once per raise.
    EXPECT_EQ(player->onPlayerStopped.Count(), 1);
    EXPECT_EQ(player->onPlayerStarted.Count(), 1);
}

TEST_F(EnemyTest, StompedItPlaysDeadStopsAndIsGoneASecondLaterWithItsHandlers) {
    Build(kWalledFloor, {34, 1, 0});
    player->InitializePlayer();
    engine::SceneObject& walker = AddEnemy({10, 1, 0}, 0);
    engine::SceneObject& spiky = AddEnemy({16, 1, 0}, 1);
    LookAtLevel();
    Step(20);
    ASSERT_EQ(player->onPlayerStopped.Count(), 1); // the walker's; a standing enemy subscribes nothing

    walker.GetBehaviour<game::Enemy>()->EnemyDead();
    spiky.GetBehaviour<game::Enemy>()->EnemyDead();
    const engine::SceneObjectRef walkerRef(&walker);
    const engine::SceneObjectRef spikyRef(&spiky);
    EXPECT_TRUE(walker.GetBehaviour<engine::Animator>()->IsInState("Dead"));
    EXPECT_TRUE(spiky.GetBehaviour<engine::Animator>()->IsInState("Dead"));
    EXPECT_FALSE(walker.GetBehaviour<EnemyMovement>()->moving());
    const float x = walker.position().x;
    Step(59);
    ASSERT_TRUE(walkerRef);
    ASSERT_TRUE(spikyRef);
    EXPECT_EQ(walker.position().x, x);
    // The collider stays in place while the dying animation plays.
    EXPECT_TRUE(walker.GetBehaviour<engine::BoxCollider>()->enabled());
    Step();
    EXPECT_FALSE(walkerRef);
    EXPECT_FALSE(spikyRef);
    EXPECT_EQ(player->onPlayerStopped.Count(), 0);
    EXPECT_EQ(player->onPlayerStarted.Count(), 0);
    player->StopPlayer();
    player->StartPlayer();
}

} // namespace
