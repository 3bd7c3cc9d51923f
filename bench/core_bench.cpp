// The frame loop with many behaviours and routines, and a preference write with its commit.

#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Times frame steps over a crowded world and single preference commits, with the setup done before
// each timed loop. In the frame, one behaviour does a little arithmetic at every update while the
// other keeps a routine suspended, so a step has both kinds of work to go through.
class Spinner : public engine::BehaviourOf<Spinner> {
public:
    float angle = 0;
    void Update() override { angle += 90.0f * time().deltaTime; }
};

class Sleeper : public engine::BehaviourOf<Sleeper> {
public:
    engine::Routine Nap() {
        for (;;) {
            // At 1/60 s a step, one wait spans about 60,000 steps, and the endless loop keeps the
            // routine from finishing.
            co_await engine::WaitForSeconds(1000.0f);
        }
    }
    void Start() override { StartRoutine(Nap()); }
};

void BM_FrameWithThousandBehavioursAndRoutines(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 1000; ++i) {
        auto& o = world.CreateObject("o");
        o.AddBehaviour<Spinner>();
        o.AddBehaviour<Sleeper>();
    }
    world.Step(1.0f / 60.0f);
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    state.counters["behaviours"] = world.BehaviourCount();
    state.counters["routines"] = world.routines().RunningCount();
}
BENCHMARK(BM_FrameWithThousandBehavioursAndRoutines)->Unit(benchmark::kMicrosecond);

void BM_PreferenceWriteAndCommit(benchmark::State& state) {
    const auto file =
        std::filesystem::temp_directory_path() / ("prefs-bench-" + std::to_string(::getpid()) + ".db");
    {
        // The inner scope destroys the store before its files are removed below.
        engine::PreferenceStore store;
        store.Open(file);
        int value = 0;
        for (auto _ : state) {
            store.SetInt("level_23_stars", ++value % 4);
            store.Commit();
        }
    }
    // SQLite may leave its write-ahead log and shared-memory files beside the database; remove()
    // just returns false for a missing one.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(file.string() + suffix);
    }
}
BENCHMARK(BM_PreferenceWriteAndCommit)->Unit(benchmark::kMicrosecond);

} // namespace
