// level-solver: finds touches that finish a level with the most stars it can and writes them as an
// `--input` file; prints per level whether it was solved, its stars, the time taken and the margins.
//
//   level-solver [--content-dir DIR] [--out-dir DIR] [--budget SECONDS] [--no-margins] LEVEL...
//   (SECONDS for each level's whole solve, search and centring: 60 unless told)
//   level-solver --replay FILE [--content-dir DIR] [--no-margins] LEVEL   (an input file: its outcome,
//   margins)
//   level-solver --fairness [--runs N] [--jitter K,K...] [--jobs J] [--solutions DIR] [LEVEL...]
//   (the fairness table of the shipped solutions; every level when none is named)
//   level-solver --envelope   (the runner's jumps by hold length, measured on the jump lab)
//
// LEVEL is a level scene name ("Level12"). Exit 0 when every level was solved (or the replay finished),
// 1 when one was not, 2 on a bad command line.

#include "fairness.hpp"
#include "fairness_table.hpp"
#include "jump_envelope.hpp"
#include "level_solver.hpp"

#include "engine/core/content.hpp"
#include "engine/input/input_script.hpp"
#include "game/scenes/scene_list.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// How long moving each touch to the middle of its windows takes at most on a long level (3-4's 21 touches
// take about 9 s), kept free of the search within a solve's budget.
constexpr double kCentringSeconds = 12.0;

int Usage(const char* why) {
    std::fprintf(stderr,
                 "level-solver: %s\nusage: level-solver [--content-dir DIR] [--out-dir DIR] "
                 "[--budget SECONDS] [--no-margins] LEVEL...\n"
                 "       level-solver --replay FILE [--content-dir DIR] LEVEL\n"
                 "       level-solver --fairness [--runs N] [--jitter K,K...] [--jobs J] [--solutions DIR] "
                 "[LEVEL...]\n"
                 "       level-solver --envelope\n",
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

// Each decisive touch's windows (the frames its press, and its release, may land in with the rest exact),
// the smallest and the median, and the tightest touches with their x: a touch that may move the whole
// probe every way decides nothing, and counting it would make a level with many such touches (coin jumps,
// slow wall slides) look easier than its hard spots are.
void PrintMargins(const std::string& level, const std::vector<solver::TouchMargin>& m) {
    constexpr int probe = solver::LevelSolver::kMarginProbe;
    std::vector<const solver::TouchMargin*> decisive;
    for (const solver::TouchMargin& t : m) {
        if (t.Decisive(probe)) {
            decisive.push_back(&t);
        }
    }
    std::sort(decisive.begin(), decisive.end(),
              [](const auto* a, const auto* b) { return a->Window(probe) < b->Window(probe); });
    std::printf("%s: window min %d, median %d frames over %zu decisive touches of %zu (each the smaller of "
                "the press's and the release's, the rest exact; %d is no limit)\n",
                level.c_str(), decisive.empty() ? 2 * probe + 1 : decisive.front()->Window(probe),
                decisive.empty() ? 2 * probe + 1 : decisive[decisive.size() / 2]->Window(probe),
                decisive.size(), m.size(), 2 * probe + 1);
    const auto side = [](const solver::Slack& s) {
        return s.open ? std::string("*") : std::to_string(s.frames);
    };
    std::printf(
        "%s: tightest (frame at x: press -earlier/+later, release -earlier/+later; * only a neighbour "
        "stops it):",
        level.c_str());
    for (std::size_t i = 0; i < decisive.size() && i < 6; ++i) {
        const solver::TouchMargin& t = *decisive[i];
        std::printf(" %d at %.1f: -%s/+%s, -%s/+%s;", t.pressFrame, t.x, side(t.pressEarlier).c_str(),
                    side(t.pressLater).c_str(), side(t.releaseEarlier).c_str(), side(t.releaseLater).c_str());
    }
    std::printf("\n");
}

int Replay(const fs::path& content, const std::string& level, const std::string& file, bool margins,
           solver::FairnessOptions fair) {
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
        fair.content = content;
        solver::PrintFairnessOf(level, *script, fair);
    }
    return o.finished() ? 0 : 1;
}

// The solution already in `file`, where it stays: it still finishes the level with the stars of the line
// just found, and more of its runs with slips of up to three frames finish (the runs of the fairness table).
std::optional<engine::InputScript> LineInPlaceThatStays(const std::string& level,
                                                        const solver::LevelTrial& trial, const fs::path& file,
                                                        const solver::Solution& found, int runs) {
    constexpr int noise = 3;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        return std::nullopt;
    }
    std::string error;
    auto script = engine::InputScript::Load(file.string(), error);
    if (!script) {
        return std::nullopt;
    }
    const engine::TouchPlan inPlace =
        engine::TouchPlan::FromScript(*script, solver::LevelTrial::kFrameSeconds);
    if (!solver::LineInPlaceIsSteadier(trial, inPlace, found.plan, found.outcome.stars, noise, runs,
                                       solver::LevelSeed(level))) {
        return std::nullopt;
    }
    std::printf("%s: %s stays: slips of up to %d frames finish it more often than the line just found\n",
                level.c_str(), file.c_str(), noise);
    return script;
}

} // namespace

int main(int argc, char** argv) {
    fs::path content = fs::path(SEASONS_SOURCE_DIR) / "content";
    fs::path outDir;
    std::string replay;
    double budget = 60.0;
    bool margins = true;
    bool fairness = false;
    solver::FairnessOptions fair;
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
        } else if (a == "--envelope") {
            const solver::JumpLab lab(content,
                                      fs::path(SEASONS_SOURCE_DIR) / "tools" / "level_solver" / "jump_lab");
            solver::PrintEnvelope(lab.Measure());
            return 0;
        } else if (a == "--fairness") {
            fairness = true;
        } else if (a == "--runs" && hasValue) {
            fair.runs = std::atoi(argv[++i]);
            if (fair.runs <= 0) {
                return Usage("--runs needs a positive whole number");
            }
        } else if (a == "--jobs" && hasValue) {
            fair.jobs = std::atoi(argv[++i]);
            if (fair.jobs <= 0) {
                return Usage("--jobs needs a positive whole number");
            }
        } else if (a == "--jitter" && hasValue) {
            fair.noises.clear();
            std::string list = argv[++i];
            for (std::size_t at = 0; at <= list.size();) {
                const std::size_t comma = std::min(list.find(',', at), list.size());
                const int k = std::atoi(list.substr(at, comma - at).c_str());
                if (k <= 0) {
                    return Usage("--jitter needs positive whole numbers of frames, comma-separated");
                }
                fair.noises.push_back(k);
                at = comma + 1;
            }
        } else if (a == "--solutions" && hasValue) {
            fair.solutions = argv[++i];
        } else if (a == "--no-margins") {
            margins = false;
        } else if (!a.empty() && a[0] != '-') {
            levels.push_back(a);
        } else {
            return Usage(("unknown option or missing value: " + a).c_str());
        }
    }
    if (fairness) {
        fair.content = content;
        if (fair.solutions.empty()) {
            fair.solutions = content / "levels" / "solutions";
        }
        if (levels.empty()) {
            levels.push_back("TutorialScene");
            for (const std::string& name : game::SceneNames()) {
                if (game::LevelOfScene(name)) {
                    levels.push_back(name);
                }
            }
        }
        return solver::PrintFairnessTable(levels, fair);
    }
    if (levels.empty()) {
        return Usage("no level named");
    }
    std::error_code ec;
    if (!fs::is_regular_file(content / "levels" / (levels[0] + ".tmx"), ec)) {
        return Usage(("no level file " + (content / "levels" / (levels[0] + ".tmx")).string()).c_str());
    }
    if (!replay.empty()) {
        return Replay(content, levels[0], replay, margins, fair);
    }

    int status = 0;
    for (const std::string& level : levels) {
        const solver::LevelTrial trial(content, level);
        solver::LevelSolver search(trial);
        const auto started = std::chrono::steady_clock::now();
        // The budget is the whole solve's: the search leaves the centring its share of it.
        const double searching = margins ? std::max(budget - kCentringSeconds, budget / 2) : budget;
        const std::optional<solver::Solution> found = search.Solve(std::chrono::duration<double>(searching));
        if (!found) {
            std::printf("%s: not solved in %.1f s (%d trials)\n", level.c_str(),
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                        search.trials());
            status = 1;
            continue;
        }
        solver::Solution best = *found;
        std::vector<solver::TouchMargin> m;
        if (margins) {
            best = search.Centre(best, m);
        }
        // The solver's time: the search and the centring, not the fairness table after it.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const double speed = trial.framesSimulated() * solver::LevelTrial::kFrameSeconds / seconds;
        const solver::TrialOutcome& o = best.outcome;
        std::printf("%s: solved, %d stars, coins %d of %d, %zu touches, %.1f s, %d trials, %.0f simulated "
                    "s per wall s\n",
                    level.c_str(), o.stars, o.coins, o.totalCoins, best.plan.touches.size(), seconds,
                    search.trials(), speed);
        if (margins) {
            PrintMargins(level, m);
        }
        const fs::path file = outDir.empty() ? fs::path() : outDir / (level + ".input");
        const std::optional<engine::InputScript> stays =
            margins && !file.empty() ? LineInPlaceThatStays(level, trial, file, best, fair.runs)
                                     : std::nullopt;
        if (margins) {
            std::string error;
            const auto script =
                stays ? stays
                      : engine::InputScript::Parse(best.plan.ToText(solver::LevelTrial::kFrameSeconds, level),
                                                   level, error);
            fair.content = content;
            PrintFairnessOf(level, *script, fair);
        }
        if (!file.empty() && !stays) {
            fs::create_directories(outDir, ec);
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
