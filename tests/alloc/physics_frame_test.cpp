// A steady frame of physics makes no heap allocation: boxes moving, a character's twelve rays a frame,
// trigger contacts starting and ending, and bricks cleared from a tile map.

#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/tilemap/tile_map.hpp"

#include <gtest/gtest.h>

#include <cmath>

long AllocationCount();

namespace {

using namespace engine;

// Walks back and forth and probes around itself as the character controller does.
class Prober : public BehaviourOf<Prober> {
public:
    float phase = 0;
    int hits = 0;
    void Update() override {
        phase += time().deltaTime;
        sceneObject().Translate({std::sin(phase * 3.0f) * 0.2f, 0, 0});
        Physics& physics = world().Get<Physics>();
        const Vector2 p = sceneObject().position().xy();
        for (int i = 0; i < 8; ++i) {
            const Vector2 origin = p + Vector2(0.38f, -0.48f + 0.13f * static_cast<float>(i));
            hits += physics.Raycast(origin, {1, 0}, 0.1f, LayerMask::Layer(9)) ? 1 : 0;
        }
        for (int i = 0; i < 4; ++i) {
            const Vector2 origin = p + Vector2(-0.38f + 0.25f * static_cast<float>(i), -0.48f);
            hits += physics.Raycast(origin, {0, -1}, 0.1f, LayerMask::Layer(9)) ? 1 : 0;
        }
    }
};

class Counter : public BehaviourOf<Counter> {
public:
    int entered = 0;
    void OnTriggerEnter(Collider&) override { ++entered; }
};

TEST(PhysicsFrameTest, MakesNoHeapAllocation) {
    World world;
    auto tileset = std::make_shared<Tileset>();
    tileset->tiles.resize(1);
    tileset->tiles[0].shape = TileShape::Full;
    SceneObject& ground = world.CreateObject("Ground");
    ground.SetLayer(9);
    std::vector<int> ids(60 * 10, -1);
    for (int x = 0; x < 60; ++x) {
        ids[static_cast<std::size_t>(x)] = 0;          // the floor
        ids[static_cast<std::size_t>(8 * 60 + x)] = 0; // a row of bricks
    }
    TileMap& map = ground.AddBehaviour<TileMap>();
    map.SetTiles(tileset, {0, 0}, 60, 10, std::move(ids));
    ground.AddBehaviour<TileMapCollider>();

    Counter* counter = nullptr;
    for (int i = 0; i < 10; ++i) {
        SceneObject& o = world.CreateObject("Walker");
        o.SetLayer(10);
        o.SetPosition({2.0f + 6.0f * static_cast<float>(i), 1.5f, 0});
        o.AddBehaviour<BoxCollider>().size = {0.8f, 1.0f};
        o.AddBehaviour<Prober>().phase = static_cast<float>(i);
        counter = &o.AddBehaviour<Counter>();
    }
    for (int i = 0; i < 40; ++i) {
        SceneObject& coin = world.CreateObject("Coin");
        coin.SetLayer(11);
        coin.SetPosition({1.5f * static_cast<float>(i), 1.5f, 0});
        BoxCollider& box = coin.AddBehaviour<BoxCollider>();
        box.size = {0.5f, 0.5f};
        box.isTrigger = true;
    }
    for (int i = 0; i < 120; ++i) { // warm up: shapes, tree nodes and contact lists reach their sizes
        world.Step(1.0f / 60.0f);
    }
    const int enteredBefore = counter->entered;
    const long before = AllocationCount();
    for (int i = 0; i < 300; ++i) {
        if (i % 5 == 0) {
            map.ClearTile({i / 5, 8}); // a brick broken now and then
        }
        world.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_GT(counter->entered, enteredBefore) << "contacts kept starting";
    EXPECT_GT(world.FindObjectOfType<Prober>()->hits, 100);
}

} // namespace
