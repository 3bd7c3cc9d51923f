// level-solver: finds touches that finish a level with the most stars it can and writes them as an
// `--input` file; prints per level whether it was solved, its stars, the time taken and the margins.
//
//   level-solver [--content-dir DIR] [--out-dir DIR] [--budget SECONDS] [--no-margins] LEVEL...
//   level-solver --replay FILE [--content-dir DIR] [--no-margins] LEVEL   (an input file: its outcome,
//   margins)
//
// LEVEL is a level scene name ("Level12"). Exit 0 when every level was solved (or the replay finished),
// 1 when one was not, 2 on a bad command line.

#include "level_solver.hpp"

#include "engine/core/content.hpp"
#include "engine/input/input_script.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

int Usage(const char* why) {
    std::fprintf(stderr,
                 "level-solver: %s\nusage: level-solver [--content-dir DIR] [--out-dir DIR] "
                 "[--budget SECONDS] [--no-margins] LEVEL...\n"
                 "       level-solver --replay FILE [--content-dir DIR] LEVEL\n",
                 why);
    return 2;
}

const char* EndName(solver::TrialEnd end) {
    switch (end) {
    case solver::TrialEnd::Finished:
        return "finished";
    case solver::TrialEnd::Died:
        return "died";
    case solver::TrialEnd::Stuck:
        return "stuck";
    case solver::TrialEnd::Cut:
        break;
    }
    return "cut";
}

void PrintOutcome(const std::string& level, const solver::TrialOutcome& o) {
    std::printf("%s: %s at x %.2f (frame %d), %d stars, coins %d of %d\n", level.c_str(), EndName(o.end), o.x,
                o.endFrame, o.stars, o.coins, o.totalCoins);
}

// The margins of each touch, the smallest, and the median of the decisive ones: a touch that may move the
// whole probe either way without losing the finish decides nothing, and counting it would make a level
// with many such touches (coin jumps, slow wall slides) look easier than its hard spots are.
void PrintMargins(const std::string& level, const std::vector<solver::TouchMargin>& m) {
    std::vector<int> decisive;
    int smallest = 2 * solver::LevelSolver::kMarginProbe;
    std::string each;
    for (const solver::TouchMargin& t : m) {
        smallest = std::min(smallest, t.frames());
        if (t.frames() < 2 * solver::LevelSolver::kMarginProbe) {
            decisive.push_back(t.frames());
        }
        char one[48];
        std::snprintf(one, sizeof one, " %d:-%d/+%d", t.pressFrame, t.earlier, t.later);
        each += one;
    }
    std::sort(decisive.begin(), decisive.end());
    std::printf("%s: margin min %d, median %d frames over %zu decisive touches of %zu (touch "
                "frame:-earlier/+later)%s\n",
                level.c_str(), m.empty() ? 0 : smallest, decisive.empty() ? 0 : decisive[decisive.size() / 2],
                decisive.size(), m.size(), each.c_str());
}

int Replay(const fs::path& content, const std::string& level, const std::string& file, bool margins) {
    std::string error;
    const auto script = engine::InputScript::Load(file, error);
    if (!script) {
        std::fprintf(stderr, "level-solver: %s\n", error.c_str());
        return 2;
    }
    const solver::LevelTrial trial(content, level);
    const solver::Solution played{engine::TouchPlan::FromScript(*script, solver::LevelTrial::kFrameSeconds),
                                  {}};
    const solver::TrialOutcome o = trial.Run(played.plan);
    PrintOutcome(level, o);
    if (margins && o.finished()) {
        PrintMargins(level, solver::LevelSolver(trial).Margins({played.plan, o}));
    }
    return o.finished() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    fs::path content = fs::path(SEASONS_SOURCE_DIR) / "content";
    fs::path outDir;
    std::string replay;
    double budget = 60.0;
    bool margins = true;
    std::vector<std::string> levels;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--content-dir" && hasValue) {
            content = argv[++i];
        } else if (a == "--out-dir" && hasValue) {
            outDir = argv[++i];
        } else if (a == "--replay" && hasValue) {
            replay = argv[++i];
        } else if (a == "--budget" && hasValue) {
            char* end = nullptr;
            budget = std::strtod(argv[++i], &end);
            if (end == nullptr || *end != '\0' || !(budget > 0.0)) {
                return Usage("--budget needs a positive number of seconds");
            }
        } else if (a == "--no-margins") {
            margins = false;
        } else if (!a.empty() && a[0] != '-') {
            levels.push_back(a);
        } else {
            return Usage(("unknown option or missing value: " + a).c_str());
        }
    }
    if (levels.empty()) {
        return Usage("no level named");
    }
    std::error_code ec;
    if (!fs::is_regular_file(content / "levels" / (levels[0] + ".tmx"), ec)) {
        return Usage(("no level file " + (content / "levels" / (levels[0] + ".tmx")).string()).c_str());
    }
    if (!replay.empty()) {
        return Replay(content, levels[0], replay, margins);
    }

    int status = 0;
    for (const std::string& level : levels) {
        const solver::LevelTrial trial(content, level);
        solver::LevelSolver search(trial);
        const auto started = std::chrono::steady_clock::now();
        const std::optional<solver::Solution> found = search.Solve(std::chrono::duration<double>(budget));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (!found) {
            std::printf("%s: not solved in %.1f s (%d trials)\n", level.c_str(), seconds, search.trials());
            status = 1;
            continue;
        }
        const double speed = trial.framesSimulated() * solver::LevelTrial::kFrameSeconds / seconds;
        solver::Solution best = *found;
        std::vector<solver::TouchMargin> m;
        if (margins) {
            m = search.Margins(best);
            best = search.Centre(best, m);
        }
        const solver::TrialOutcome& o = best.outcome;
        std::printf("%s: solved, %d stars, coins %d of %d, %zu touches, %.1f s, %d trials, %.0f simulated "
                    "s per wall s\n",
                    level.c_str(), o.stars, o.coins, o.totalCoins, best.plan.touches.size(), seconds,
                    search.trials(), speed);
        if (margins) {
            PrintMargins(level, m);
        }
        if (!outDir.empty()) {
            fs::create_directories(outDir, ec);
            const fs::path file = outDir / (level + ".input");
            std::ofstream(file) << best.plan.ToText(
                solver::LevelTrial::kFrameSeconds,
                level + " played by the level solver: " + std::to_string(o.stars) + " stars, " +
                    std::to_string(o.coins) + " of " + std::to_string(o.totalCoins) +
                    " coins. Made by tools/level_solver; solve again when the level or the runner changes.");
            std::printf("%s: written to %s\n", level.c_str(), file.c_str());
        }
        std::fflush(stdout);
    }
    return status;
}
