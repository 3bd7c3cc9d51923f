// The level solver's two costs, on the shipped levels:
// - SimulationSpeed: one headless play of a level from its start with its shipped solution, the way every
//   trial of the solver plays it; counter "sim_s_per_wall_s" is simulated game seconds per wall second.
// - SolveLevel/N: the solver's whole search for level N (finish, more coins, three stars), one run each;
//   the wall time is the solver's time for that level (the target: under a minute on one core). Counters:
//   the stars found and the trials run.

#include "level_solver.hpp"

#include "engine/input/input_script.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(SEASONS_SOURCE_DIR) / "content";
const char* const kLevels[] = {"Level11", "Level12", "Level13", "Level14", "Level21", "Level22",
                               "Level23", "Level24", "Level31", "Level32", "Level33", "Level34",
                               "Level41", "Level42", "Level43", "Level44"};

bool Made(const std::string& level) {
    return fs::exists(kContent / "levels" / (level + ".tmx"));
}

void SimulationSpeed(benchmark::State& state) {
    const std::string level = kLevels[state.range(0)];
    std::string error;
    const auto script =
        engine::InputScript::Load((kContent / "levels" / "solutions" / (level + ".input")).string(), error);
    if (!Made(level) || !script) {
        state.SkipWithError(("no level or solution: " + level).c_str());
        return;
    }
    const engine::TouchPlan plan = engine::TouchPlan::FromScript(*script, solver::LevelTrial::kFrameSeconds);
    const solver::LevelTrial trial(kContent, level);
    for (auto _ : state) {
        benchmark::DoNotOptimize(trial.Run(plan));
    }
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(trial.framesSimulated()) * solver::LevelTrial::kFrameSeconds,
                           benchmark::Counter::kIsRate);
    state.SetLabel(level);
}
BENCHMARK(SimulationSpeed)->Arg(0)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void SolveLevel(benchmark::State& state) {
    const std::string level = kLevels[state.range(0)];
    if (!Made(level)) {
        state.SkipWithError((level + " is not made yet").c_str());
        return;
    }
    const solver::LevelTrial trial(kContent, level);
    int stars = 0;
    int trials = 0;
    for (auto _ : state) {
        solver::LevelSolver search(trial);
        const auto found = search.Solve(std::chrono::seconds(60));
        stars = found ? found->outcome.stars : 0;
        trials = search.trials();
    }
    state.counters["stars"] = stars;
    state.counters["trials"] = trials;
    state.SetLabel(level);
}
BENCHMARK(SolveLevel)->DenseRange(0, 15)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
