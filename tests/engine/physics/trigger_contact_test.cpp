// Trigger contacts: OnTriggerEnter once per contact start, on every behaviour of both objects, and the
// layer collision matrix.

#include "physics_support.hpp"

#include <gtest/gtest.h>

#include "shape_tileset.hpp"

#include <string>
#include <vector>

namespace engine::testing {
namespace {

constexpr float kFrame = 1 / 60.f;

// Writes down every trigger contact its object gets.
class ContactLog : public BehaviourOf<ContactLog> {
public:
    std::vector<std::string> entered;
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.sceneObject().name()); }
};

class TriggerContactTest : public ::testing::Test {
protected:
    World world;
    Physics& physics = world.Get<Physics>();

    // A runner box (layer 8) with two logs, so that "every behaviour" is seen.
    BoxCollider& runner = AddBox(world, "Runner", {0, 0.5f}, {0.8f, 1.0f}, 8);
    ContactLog& runnerLog = runner.sceneObject().AddBehaviour<ContactLog>();
    ContactLog& runnerSecondLog = runner.sceneObject().AddBehaviour<ContactLog>();

    void MoveRunnerTo(float x) { runner.sceneObject().SetPosition({x, 0.5f, 0}); }
};

TEST_F(TriggerContactTest, EnterOncePerContactStartOnBothObjects) {
    BoxCollider& coin = AddBox(world, "Coin", {3, 0.5f}, {0.5f, 0.5f}, 11, true);
    ContactLog& coinLog = coin.sceneObject().AddBehaviour<ContactLog>();

    world.Step(kFrame);
    EXPECT_TRUE(runnerLog.entered.empty());

    // Walk through the coin in small steps: one contact start while overlapping.
    for (float x = 0.1f; x < 6.0f; x += 0.1f) {
        MoveRunnerTo(x);
        world.Step(kFrame);
    }
    EXPECT_EQ(runnerLog.entered, std::vector<std::string>{"Coin"});
    EXPECT_EQ(runnerSecondLog.entered, std::vector<std::string>{"Coin"});
    EXPECT_EQ(coinLog.entered, std::vector<std::string>{"Runner"});

    // Walking back in is a new contact.
    MoveRunnerTo(3);
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(runnerLog.entered.size(), 2u);
    EXPECT_EQ(coinLog.entered.size(), 2u);
    EXPECT_EQ(physics.contactCount(), 1);
}

// Moves smaller than the broad phase's margin, each seen first by a ray and only then by the contact pass:
// the contact starts on the frame the box reaches the coin, and ends when it has left.
TEST_F(TriggerContactTest, BoxMovedALittleBetweenRaysMeetsTriggersWhereItIsNow) {
    AddBox(world, "Coin", {3, 0.5f}, {0.5f, 0.5f}, 11, true);
    world.Step(kFrame);
    const auto stepThenRay = [&](float x) {
        MoveRunnerTo(x);
        physics.Raycast({x, 5}, {0, -1}, 10, LayerMask::Layer(8));
        MoveRunnerTo(x + 0.01f);
        physics.Raycast({x, 5}, {0, -1}, 10, LayerMask::Layer(8));
        world.Step(kFrame);
    };
    stepThenRay(2.28f); // right edge at 2.69
    EXPECT_TRUE(runnerLog.entered.empty());
    stepThenRay(2.34f); // 2.75: touching
    EXPECT_EQ(runnerLog.entered, std::vector<std::string>{"Coin"});
    EXPECT_EQ(physics.contactCount(), 1);
    for (float x = 2.4f; x < 4.0f; x += 0.05f) {
        stepThenRay(x);
    }
    EXPECT_EQ(physics.contactCount(), 0);
    EXPECT_EQ(runnerLog.entered.size(), 1u);
}

TEST_F(TriggerContactTest, TouchingEdgesCountAsContact) {
    AddBox(world, "Coin", {1, 0.5f}, {0.2f, 0.2f}, 11, true);
    MoveRunnerTo(0.5f); // the runner's right face at x = 0.9 touches the coin's left face
    world.Step(kFrame);
    EXPECT_EQ(runnerLog.entered, std::vector<std::string>{"Coin"});
}

TEST_F(TriggerContactTest, NoneBetweenIgnoredLayersNorWithoutATrigger) {
    AddBox(world, "Coin", {0, 0.5f}, {0.5f, 0.5f}, 11, true);
    AddBox(world, "Sensor", {0, 0.5f}, {0.5f, 0.5f}, 12, true);
    AddBox(world, "Solid", {0, 0.5f}, {0.5f, 0.5f}, 10, false);
    physics.IgnoreLayerCollision(8, 12);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(12, 8));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(8, 11));
    world.Step(kFrame);
    EXPECT_EQ(runnerLog.entered, std::vector<std::string>{"Coin"});

    // Ignoring a layer later ends its contacts; allowing it again starts them anew.
    physics.IgnoreLayerCollision(8, 11);
    world.Step(kFrame);
    physics.IgnoreLayerCollision(8, 11, false);
    physics.IgnoreLayerCollision(8, 12, false);
    world.Step(kFrame);
    EXPECT_EQ(runnerLog.entered, (std::vector<std::string>{"Coin", "Coin", "Sensor"}));
}

TEST_F(TriggerContactTest, ColliderOffAndOnStartsANewContact) {
    BoxCollider& coin = AddBox(world, "Coin", {0, 0.5f}, {0.5f, 0.5f}, 11, true);
    world.Step(kFrame);
    runner.SetEnabled(false);
    world.Step(kFrame);
    runner.SetEnabled(true);
    world.Step(kFrame);
    EXPECT_EQ(runnerLog.entered.size(), 2u);

    coin.sceneObject().SetActive(false);
    world.Step(kFrame);
    EXPECT_EQ(physics.contactCount(), 0);
    coin.sceneObject().SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(runnerLog.entered.size(), 3u);

    // A trigger switched off in its own hook (a coin machine firing once) still lets the other side hear
    // of the contact.
    class FireOnce : public BehaviourOf<FireOnce> {
    public:
        void OnTriggerEnter(Collider&) override {
            sceneObject().GetBehaviour<BoxCollider>()->SetEnabled(false);
        }
    };
    BoxCollider& machine = AddBox(world, "Machine", {0, 0.5f}, {0.5f, 0.5f}, 12, true);
    machine.sceneObject().AddBehaviour<FireOnce>();
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(runnerLog.entered.back(), "Machine");
    EXPECT_EQ(runnerLog.entered.size(), 4u);
    EXPECT_FALSE(machine.enabled());
}

TEST_F(TriggerContactTest, TriggerTurnedSolidOrMovedAway) {
    BoxCollider& coin = AddBox(world, "Coin", {0, 0.5f}, {0.5f, 0.5f}, 11, true);
    world.Step(kFrame);
    coin.isTrigger = false;
    world.Step(kFrame);
    EXPECT_EQ(physics.contactCount(), 0);
    coin.isTrigger = true;
    world.Step(kFrame);
    EXPECT_EQ(runnerLog.entered.size(), 2u);
    // The trigger moves away, not the runner.
    coin.sceneObject().SetPosition({10, 0, 0});
    world.Step(kFrame);
    EXPECT_EQ(physics.contactCount(), 0);
}

TEST_F(TriggerContactTest, TileMapCollidersTakePart) {
    // A trigger tile map (a row of sensor tiles) and a coin lying on the solid ground.
    TileMap& sensors = DrawTileMap(world, {"...##"}, 12);
    sensors.sceneObject().GetBehaviour<TileMapCollider>()->isTrigger = true;
    sensors.sceneObject().AddBehaviour<ContactLog>();
    DrawTileMap(world, {"#####"}, 9, {0, -1});
    BoxCollider& coin = AddBox(world, "Coin", {1.5f, 0.25f}, {0.5f, 0.5f}, 11, true);
    ContactLog& coinLog = coin.sceneObject().AddBehaviour<ContactLog>();
    world.Step(kFrame);
    EXPECT_EQ(coinLog.entered, std::vector<std::string>{"Tiles"}) << "the coin touches the ground's top";

    // Across both sensor tiles: one contact with the map. The sensors also touch the ground; the runner
    // standing on it does not (neither is a trigger).
    runner.size = {2.5f, 1.0f};
    MoveRunnerTo(4);
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(runnerLog.entered, std::vector<std::string>{"Tiles"});
    EXPECT_EQ(physics.contactCount(), 3); // coin-ground, sensors-ground, runner-sensors

    // Clearing one of the two tiles keeps the contacts; clearing both ends them; a tile put back starts them
    // again.
    sensors.ClearTile({3, 0});
    world.Step(kFrame);
    EXPECT_EQ(physics.contactCount(), 3);
    sensors.ClearTile({4, 0});
    world.Step(kFrame);
    EXPECT_EQ(physics.contactCount(), 1);
    sensors.SetTile({4, 0}, test::kFull);
    world.Step(kFrame);
    EXPECT_EQ(physics.contactCount(), 3);
    EXPECT_EQ(runnerLog.entered, (std::vector<std::string>{"Tiles", "Tiles"}));
}

TEST_F(TriggerContactTest, SlopeTriangleOverlapIsExact) {
    // The runner's box in the empty upper-left half of a slope cell touches nothing.
    TileMap& slope = DrawTileMap(world, {"/"}, 12, {5, 0});
    slope.sceneObject().GetBehaviour<TileMapCollider>()->isTrigger = true;
    runner.size = {0.2f, 0.2f};
    runner.sceneObject().SetPosition({5.2f, 0.8f, 0});
    world.Step(kFrame);
    EXPECT_TRUE(runnerLog.entered.empty());
    runner.sceneObject().SetPosition({5.8f, 0.2f, 0});
    world.Step(kFrame);
    EXPECT_EQ(runnerLog.entered, std::vector<std::string>{"Tiles"});
}

} // namespace
} // namespace engine::testing
