// The runner on a long flat floor: one controller move, one update of the runner's state machine (its
// move included), and whole frames with and without the runner, whose difference is the runner's share
// of a frame (state machine, move, animation, particles, sound cues).

#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/tilemap/tile_map.hpp"
#include "game/audio/audio_manager_content.hpp"
#include "game/physics/player_controller.hpp"
#include "game/player/player_input.hpp"
#include "game/scenes/runner_object.hpp"
#include "shipped_content.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFloorLength = 240;
// Carried back to the start before the level's end at x = 229 stops it.
constexpr float kStartX = 5.0f;
constexpr float kTurnBackX = 220.0f;

struct FlatLevel {
    engine::World world;
    engine::SceneObject* runner = nullptr;
    game::PlayerInput* player = nullptr;
    game::PlayerController* controller = nullptr;

    explicit FlatLevel(bool withRunner) {
        engine::Log::SetEcho(false);
        test::UseShippedContent();
        world.Get<engine::Audio>().OpenSilent("bench");
        game::AddAudioManager(world);
        world.Get<engine::Audio>().WaitForLoads();

        auto tileset = std::make_shared<engine::Tileset>();
        tileset->tileCount = 1;
        tileset->tiles.resize(1);
        tileset->tiles[0].shape = engine::TileShape::Full;
        engine::SceneObject& floor = world.CreateObject("Ground");
        floor.SetLayer(game::layers::kGround);
        floor.AddBehaviour<engine::TileMap>().SetTiles(tileset, {0, 0}, kFloorLength, 1,
                                                       std::vector<int>(kFloorLength, 0));
        floor.AddBehaviour<engine::TileMapCollider>();

        if (withRunner) {
            runner = &game::BuildRunner(world, {kStartX, 1.0f, 0.0f});
            player = runner->GetBehaviour<game::PlayerInput>();
            controller = runner->GetBehaviour<game::PlayerController>();
        }
        world.Step(kDt);
        if (withRunner) {
            player->InitializePlayer();
        }
        // Up to speed and in the run state.
        for (int i = 0; i < 120; ++i) {
            world.Step(kDt);
        }
    }
    void TurnBackAtTheEnd() {
        if (runner != nullptr && runner->position().x > kTurnBackX) {
            runner->SetPosition({kStartX, 1.0f, 0.0f});
        }
    }
};

void BM_PlayerControllerMove(benchmark::State& state) {
    FlatLevel level(true);
    const engine::Vector2 step{game::PlayerInput::kRunSpeed * kDt, 0.0f};
    for (auto _ : state) {
        level.controller->Move(step);
        level.TurnBackAtTheEnd();
    }
    state.counters["grounded"] = level.controller->collisionState.below ? 1 : 0;
}
BENCHMARK(BM_PlayerControllerMove);

void BM_PlayerInputUpdate(benchmark::State& state) {
    FlatLevel level(true);
    for (auto _ : state) {
        level.player->Update();
        level.TurnBackAtTheEnd();
    }
    state.counters["running"] = level.player->state() == game::PlayerState::Run ? 1 : 0;
}
BENCHMARK(BM_PlayerInputUpdate);

// A whole frame of the flat level; Arg 1 with the runner running, 0 without.
void BM_FlatLevelFrame(benchmark::State& state) {
    FlatLevel level(state.range(0) != 0);
    for (auto _ : state) {
        level.world.Step(kDt);
        level.TurnBackAtTheEnd();
    }
    state.counters["behaviours"] = level.world.BehaviourCount();
}
BENCHMARK(BM_FlatLevelFrame)->ArgName("runner")->Arg(0)->Arg(1);

} // namespace
