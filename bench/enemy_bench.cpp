// A frame of the real Level11 scene, loaded through the game's scenes as `--scene Level11` does (its coins,
// surprise boxes, coin machine, bricks and HUD included), with the runner running, the follow camera, and
// walkers in view: Arg 30 adds thirty, in three rows over the first screen (the upper rows drop onto the
// lower ones and the floor), Arg 0 none. The counters show the coins left in the level and the HUD's items
// drawn in a frame, so a figure is never taken from a level without them. Every second of game
// time, outside the measurement, the runner and the walkers are put back where they began, so each
// measured frame shows the same stretch of the level.

#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/level/enemy_movement.hpp"
#include "game/player/player_input.hpp"
#include "game/scenes/level_scenes.hpp"
#include "game/scenes/scene_list.hpp"
#include "shipped_content.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFramesPerRound = 60;
// Where Level11's runner starts, on the floor whose top is at y = 3.
constexpr engine::Vector3 kRunnerStart{3.0f, 3.0f, 0.0f};

// The measured frame, under a name of its own for profilers (valgrind --tool=callgrind
// --toggle-collect='*StepMeasured*' counts the measured frames alone, without the level's loading).
[[gnu::noinline]] void StepMeasured(engine::World& world) {
    world.Step(kDt);
}

struct Walker {
    game::EnemyMovement* movement;
    engine::Vector3 start;
    bool isGoingRight;
};

void BM_Level11Frame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    test::UseShippedContent();
    engine::World world;
    world.Get<engine::Audio>().OpenSilent("bench");
    game::RegisterScenes(world);
    if (!world.LoadFirstScene()) {
        state.SkipWithError("the first scene did not load");
        return;
    }
    game::PrepareDirectStart("Level11");
    world.LoadScene("Level11");
    world.Step(kDt);
    // The level starter sets up the runner and the camera at 0.5 s and starts the music at 1 s.
    for (int i = 0; i < 70; ++i) {
        world.Step(kDt);
    }
    game::PlayerInput* player = world.FindObjectOfType<game::PlayerInput>();
    if (world.activeScene().name != "Level11" || player == nullptr || !player->started()) {
        state.SkipWithError("Level11 did not start");
        return;
    }

    std::vector<Walker> walkers;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        const int row = i / 10;
        const engine::Vector3 feet{4.5f + 1.3f * static_cast<float>(i % 10) + 0.6f * static_cast<float>(row),
                                   3.0f + 3.0f * static_cast<float>(row), 0.0f};
        engine::SceneObject& enemy = world.CreateObject("Enemy");
        enemy.SetPosition(feet);
        const bool right = (i + row) % 2 == 0;
        game::BuildEnemy(enemy, 0, right);
        walkers.push_back({enemy.GetBehaviour<game::EnemyMovement>(), feet, right});
    }
    auto putBack = [&] {
        player->sceneObject().SetPosition(kRunnerStart);
        player->velocity = {game::PlayerInput::kRunSpeed, 0.0f};
        for (const Walker& w : walkers) {
            w.movement->sceneObject().SetPosition(w.start);
            w.movement->isGoingRight = w.isGoingRight;
        }
    };
    putBack();
    world.Step(kDt);

    long frames = 0;
    long walkersSeen = 0;
    for (auto _ : state) {
        StepMeasured(world);
        if (++frames % kFramesPerRound == 0) {
            state.PauseTiming();
            for (const Walker& w : walkers) {
                walkersSeen +=
                    w.movement->moving() &&
                            w.movement->sceneObject().GetBehaviour<engine::SpriteRenderer>()->isVisible()
                        ? 1
                        : 0;
            }
            putBack();
            state.ResumeTiming();
        }
    }
    const long rounds = frames / kFramesPerRound;
    // Walkers moving and in view at the end of a round, on average: the fewest in view in a round.
    state.counters["walkersInView"] = rounds > 0 ? static_cast<double>(walkersSeen) / rounds : 0.0;
    state.counters["runnerStarted"] = player->started() ? 1 : 0;
    state.counters["coins"] = world.CountWithTag("Coin");
    state.counters["hudItems"] = world.Get<engine::Renderer>().stats().screenItems;
}
BENCHMARK(BM_Level11Frame)->ArgName("walkers")->Arg(0)->Arg(30);

} // namespace
