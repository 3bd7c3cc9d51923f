// Ray casts of one character move (8 horizontal and 4 vertical rays, as the controller casts them) in a
// 240 x 24 tile level with 50 boxes that move every frame, and the frame's trigger-contact pass.

#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/tilemap/tile_map.hpp"

#include <benchmark/benchmark.h>

#include "shape_tileset.hpp"

#include <vector>

namespace {

using namespace engine;

constexpr int kWidth = 240;
constexpr int kHeight = 24;
constexpr int kMovingBoxes = 50;

// A level like the shipped ones: three rows of ground with pits, steps with slopes, walls, floating
// platforms and bricks.
std::vector<int> LevelTiles() {
    std::vector<int> ids(static_cast<std::size_t>(kWidth * kHeight), -1);
    const auto set = [&](int x, int y, int id) { ids[static_cast<std::size_t>(y * kWidth + x)] = id; };
    for (int x = 0; x < kWidth; ++x) {
        const bool pit = x % 37 >= 33;
        for (int y = 0; y < 3 && !pit; ++y) {
            set(x, y, 0);
        }
        if (x % 23 == 10) {
            set(x, 3, 1);
            set(x + 1, 3, 0);
            set(x + 2, 3, 2);
        }
        if (x % 41 == 20) {
            for (int y = 3; y < 8; ++y) {
                set(x, y, 0);
            }
        }
        if (x % 13 < 4) {
            set(x, 7 + x % 3, x % 2 == 0 ? 3 : 0);
        }
    }
    return ids;
}

struct Level {
    World world;
    Physics& physics = world.Get<Physics>();
    SceneObject* runner = nullptr;
    std::vector<SceneObject*> movers;
    LayerMask ground = LayerMask::Layer(9) | LayerMask::Layer(14) | LayerMask::Layer(10);

    Level() {
        SceneObject& tiles = world.CreateObject("Ground");
        tiles.SetLayer(9);
        tiles.AddBehaviour<TileMap>().SetTiles(test::ShapesTileset(), {0, 0}, kWidth, kHeight, LevelTiles());
        tiles.AddBehaviour<TileMapCollider>();
        for (int i = 0; i < kMovingBoxes; ++i) {
            SceneObject& o = world.CreateObject("Enemy");
            o.SetLayer(10);
            o.SetPosition({4.0f + static_cast<float>(i) * 4.5f, 3.5f, 0});
            o.AddBehaviour<BoxCollider>().size = {0.8f, 0.8f};
            movers.push_back(&o);
        }
        for (int i = 0; i < 100; ++i) {
            SceneObject& coin = world.CreateObject("Coin");
            coin.SetLayer(11);
            coin.SetPosition({3.5f + static_cast<float>(i) * 2.3f, 5.5f, 0});
            BoxCollider& box = coin.AddBehaviour<BoxCollider>();
            box.size = {0.5f, 0.5f};
            box.isTrigger = true;
        }
        runner = &world.CreateObject("Runner");
        runner->SetLayer(8);
        runner->SetPosition({2, 3.52f, 0});
        runner->AddBehaviour<BoxCollider>().size = {0.8f, 1.0f};
        world.Step(1 / 60.f);
    }

    void MoveEnemies(float t) {
        for (SceneObject* o : movers) {
            o->Translate({t, 0, 0});
        }
    }

    // One controller move: the runner advances, then 8 rightward rays over its height and 4 downward
    // rays over its width, from the box inset by the skin.
    float CharacterMove(float dx) {
        runner->Translate({dx, 0, 0});
        if (runner->position().x > kWidth - 10) {
            runner->SetPosition({2, 3.52f, 0});
        }
        const Vector2 p = runner->position().xy();
        constexpr float skin = 0.02f;
        const float left = p.x - 0.4f + skin;
        const float right = p.x + 0.4f - skin;
        const float bottom = p.y - 0.5f + skin;
        float sum = 0;
        for (int i = 0; i < 8; ++i) {
            const Vector2 origin{right, bottom + static_cast<float>(i) * (1.0f - 2 * skin) / 7};
            sum += physics.Raycast(origin, {1, 0}, dx + skin, ground).distance;
        }
        for (int i = 0; i < 4; ++i) {
            const Vector2 origin{left + dx + static_cast<float>(i) * (0.8f - 2 * skin) / 3, bottom};
            sum += physics.Raycast(origin, {0, -1}, 0.1f + skin + 0.001f, ground).distance;
        }
        return sum;
    }
};

// Argument 1: the 50 enemies walk between the runner's moves, so every move finds moved boxes to bring up
// to date; 0: they stand still.
void BM_CharacterMove(benchmark::State& state) {
    Level level;
    const bool enemiesWalk = state.range(0) != 0;
    float t = 0.01f;
    for (auto _ : state) {
        if (enemiesWalk) {
            level.MoveEnemies(t);
            t = -t;
        }
        benchmark::DoNotOptimize(level.CharacterMove(4.7f / 60.f));
    }
    state.counters["rays_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 12, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CharacterMove)->Arg(1)->Arg(0);

void BM_RaycastStillScene(benchmark::State& state) {
    Level level;
    const Vector2 origin{30.5f, 10.0f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(level.physics.Raycast(origin, {0, -1}, 8.0f, level.ground));
    }
    state.counters["rays_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaycastStillScene);

// A whole frame's physics: 50 enemies walk, the runner moves with its 12 rays, then the trigger pass
// among 100 coins.
void BM_FrameWithTriggerPass(benchmark::State& state) {
    Level level;
    float t = 0.01f;
    for (auto _ : state) {
        level.MoveEnemies(t);
        t = -t;
        benchmark::DoNotOptimize(level.CharacterMove(4.7f / 60.f));
        level.physics.AfterUpdate(level.world);
    }
}
BENCHMARK(BM_FrameWithTriggerPass);

} // namespace
