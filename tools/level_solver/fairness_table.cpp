/*
 * Measures how well each level's shipped solution holds up when its touches are moved by a few
 * frames, and prints the shares per level and per act. Each level is played in a forked child,
 * which sends its figures through a pipe as plain text; the parent parses that text, prints a row
 * and adds the row's shares to a table keyed by act and noise. The act averages come from that
 * table, so they are printed after the last row. A solution just found takes the same text form
 * and row printing, but without a fork.
 */
#include "fairness_table.hpp"

#include "fairness.hpp"
#include "script_trial.hpp"

#include "engine/input/input_script.hpp"
#include "game/scenes/scene_list.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace solver {

namespace {

// What one level's child process sends back (FiguresText writes it, Parse reads it):
//   exact FINISHED STARS
//   k RUNS FINISHED THREESTARS x x x ...
struct LevelFigures {
    // Set once an "exact" line has been read; text without one, such as the empty text of a child
    // that died early, becomes an error in Parse.
    bool ok = false;
    bool exactFinished = false;
    int exactStars = 0;
    std::vector<JitterRuns> rows;
    std::string error;
};

// What one level's child process sends back: the exact run, then a line for each noise.
std::string FiguresText(bool exactFinished, int exactStars, const std::vector<JitterRuns>& rows) {
    std::ostringstream out;
    out << "exact " << (exactFinished ? 1 : 0) << ' ' << exactStars << '\n';
    for (const JitterRuns& r : rows) {
        out << r.k << ' ' << r.runs << ' ' << r.finished << ' ' << r.threeStars;
        for (const float x : r.failedAt) {
            out << ' ' << x;
        }
        out << '\n';
    }
    return out.str();
}

// The tutorial is played through the program's own flow with its whole script (the pop-ups are answered
// by clicks); it counts as finished once completed, and has no stars.
std::string MeasureScript(const std::string& level, const engine::InputScript& script,
                          const FairnessOptions& options) {
    std::vector<JitterRuns> rows;
    if (!game::LevelOfScene(level)) {
        const ScriptTrial trial(options.content);
        for (const int k : options.noises) {
            rows.push_back(PlayJittered(trial, script, k, options.runs, LevelSeed(level)));
        }
        return FiguresText(trial.Run(script).completed, 0, rows);
    }
    // The script becomes touches counted in frames of the trial's own frame time, so that the
    // noise k is a number of frames.
    const engine::TouchPlan plan = engine::TouchPlan::FromScript(script, LevelTrial::kFrameSeconds);
    const LevelTrial trial(options.content, level);
    for (const int k : options.noises) {
        rows.push_back(PlayJittered(trial, plan, k, options.runs, LevelSeed(level)));
    }
    const TrialOutcome exact = trial.Run(plan);
    return FiguresText(exact.finished(), exact.stars, rows);
}

// A script that does not load is reported in the text itself, as a line starting with "error ",
// because the text is all the parent reads from a child.
std::string Measure(const std::string& level, const FairnessOptions& options) {
    std::string error;
    const auto script = engine::InputScript::Load((options.solutions / (level + ".input")).string(), error);
    if (!script) {
        return "error " + error + "\n";
    }
    return MeasureScript(level, *script, options);
}

// The first word of a line decides how it is read. For example "3 60 58 41 70.5 131" gives k 3, 60
// runs, 58 finished, 41 with three stars, and the failures at x 70.5 and 131.
LevelFigures Parse(const std::string& text) {
    LevelFigures f;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "error") {
            // Skips the six characters of "error " to keep the message alone.
            f.error = line.substr(6);
            return f;
        }
        if (first == "exact") {
            int finished = 0;
            words >> finished >> f.exactStars;
            f.exactFinished = finished != 0;
            f.ok = true;
            continue;
        }
        JitterRuns r;
        r.k = std::atoi(first.c_str());
        words >> r.runs >> r.finished >> r.threeStars;
        float x = 0;
        while (words >> x) {
            r.failedAt.push_back(x);
        }
        f.rows.push_back(std::move(r));
    }
    if (!f.ok) {
        f.error = "the child process gave no figures";
    }
    return f;
}

// Runs Measure for every level in child processes, at most `jobs` at once; the texts in level order.
std::vector<std::string> MeasureInChildren(const std::vector<std::string>& levels,
                                           const FairnessOptions& options) {
    // One slot per level, filled by index, so the order in which children end does not matter.
    std::vector<std::string> texts(levels.size());
    struct Child {
        pid_t pid;
        int fd;
        std::size_t index;
    };
    std::vector<Child> running;
    // Reads until the child closes its end of the pipe, and only then waits for it: a child with
    // more text than the pipe holds blocks until it is read, so waiting first could hang both.
    const auto reap = [&](Child c) {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(c.fd, buffer, sizeof buffer)) > 0) {
            texts[c.index].append(buffer, static_cast<std::size_t>(n));
        }
        close(c.fd);
        int status = 0;
        waitpid(c.pid, &status, 0);
    };
    // Empties the output buffer before the forks, so that no child starts with a copy of pending
    // text.
    std::fflush(stdout);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // With all places taken, the oldest child is collected first, even if a later one is done
        // sooner. This needs `jobs` to be at least 1, so that there is a child to collect.
        if (static_cast<int>(running.size()) >= options.jobs) {
            reap(running.front());
            running.erase(running.begin());
        }
        int fds[2];
        if (pipe(fds) != 0) {
            texts[i] = "error no pipe\n";
            continue;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const std::string text = Measure(levels[i], options);
            std::size_t done = 0;
            // A write may take only part of the text; the loop goes on from where it stopped.
            while (done < text.size()) {
                const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
                if (n <= 0) {
                    break;
                }
                done += static_cast<std::size_t>(n);
            }
            // Leaves without running the exit handlers or flushing the stdio buffers copied from
            // the parent.
            _exit(0);
        }
        // The parent's copy of the write end must go before the next fork: while any process holds
        // it open, the read in `reap` never sees the end of the text.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            texts[i] = "error no fork\n";
            continue;
        }
        running.push_back({pid, fds[0], i});
    }
    for (const Child& c : running) {
        reap(c);
    }
    return texts;
}

// "Level32" gives act 3, from the character after "Level"; a name of another shape gives 0, which
// PrintActs shows as the tutorial.
int ActOf(const std::string& level) {
    return level.size() == 7 && level.rfind("Level", 0) == 0 ? level[5] - '0' : 0;
}

// Pads to three digits so that the columns line up: 0.05 gives "  5 %" and 1 gives "100 %".
std::string Percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%3.0f %%", 100.0 * share);
    return text;
}

// Per act and noise: the sum of shares, the count, the lowest level share.
struct ActFigures {
    // `lowest` starts at 1, the highest possible share, so that the first level can only keep or
    // lower it.
    double finish = 0, stars = 0, lowest = 1;
    int levels = 0;
};
using ActTable = std::map<std::pair<int, int>, ActFigures>;

void PrintHeader(const FairnessOptions& options) {
    std::printf("Every press and release of the shipped solution moved by a uniform whole number of frames "
                "in [-k, k], %d seeded runs per level and k: runs that finish, runs with three stars.\n\n",
                options.runs);
    std::printf("%-13s", "level");
    for (const int k : options.noises) {
        std::printf(" | k=%d finish  3 stars", k);
    }
    std::printf(" | where runs fail at k=3 (x: runs)\n");
}

// One level's row; its shares go into `acts`. False when the level could not be measured or its exact
// solution does not finish.
bool PrintLevelRow(const std::string& level, const LevelFigures& f, ActTable& acts) {
    if (!f.error.empty()) {
        std::printf("%-13s %s\n", level.c_str(), f.error.c_str());
        // Returns before `acts` is touched, so an unmeasured level does not pull its act's average
        // down. A level whose exact run fails is still counted.
        return false;
    }
    std::printf("%-13s", level.c_str());
    std::string spots;
    // The tutorial has no stars.
    const bool stars = game::LevelOfScene(level).has_value();
    for (const JitterRuns& r : f.rows) {
        std::printf(" |    %s    %s", Percent(r.FinishShare()).c_str(),
                    stars ? Percent(r.ThreeStarShare()).c_str() : "    -");
        ActFigures& a = acts[{ActOf(level), r.k}];
        a.finish += r.FinishShare();
        a.stars += r.ThreeStarShare();
        a.lowest = std::min(a.lowest, r.FinishShare());
        ++a.levels;
        // Only the k=3 row fills the last column; without 3 among the noises it stays empty.
        if (r.k == 3) {
            for (const auto& [x, n] : r.WorstSpots(4)) {
                char spot[32];
                std::snprintf(spot, sizeof spot, " %d: %d", x, n);
                spots += spot;
            }
        }
    }
    std::printf(" |%s%s\n", spots.c_str(), f.exactFinished ? "" : "  (the exact solution does not finish)");
    return f.exactFinished;
}

void PrintActs(const ActTable& acts, const FairnessOptions& options) {
    std::printf("\n%-13s", "act");
    for (const int k : options.noises) {
        std::printf(" | k=%d finish (lowest)  3 stars", k);
    }
    std::printf("\n");
    for (int act = 0; act <= 4; ++act) {
        // A measured level has a row for every noise, so finding the first noise is enough for the
        // `at` below. The noises must not be empty.
        if (acts.find({act, options.noises.front()}) == acts.end()) {
            continue;
        }
        std::printf("%-13s", act == 0 ? "tutorial" : ("act " + std::to_string(act)).c_str());
        for (const int k : options.noises) {
            const ActFigures& a = acts.at({act, k});
            // A plain mean over levels: finish shares of 0.9 and 0.7 print as 80 % with a lowest
            // of 70 %.
            std::printf(" |   %s (%s)    %s", Percent(a.finish / a.levels).c_str(), Percent(a.lowest).c_str(),
                        act == 0 ? "    -" : Percent(a.stars / a.levels).c_str());
        }
        std::printf("\n");
    }
}

} // namespace

// One bad level sets the status to 1, but the remaining rows and the act averages are still
// printed.
int PrintFairnessTable(const std::vector<std::string>& levels, const FairnessOptions& options) {
    const std::vector<std::string> texts = MeasureInChildren(levels, options);
    PrintHeader(options);
    ActTable acts;
    int status = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (!PrintLevelRow(levels[i], Parse(texts[i]), acts)) {
            status = 1;
        }
    }
    PrintActs(acts, options);
    return status;
}

// `acts` is filled only because PrintLevelRow needs it, and is then dropped: one level makes no
// act average.
void PrintFairnessOf(const std::string& level, const engine::InputScript& script,
                     const FairnessOptions& options) {
    PrintHeader(options);
    ActTable acts;
    PrintLevelRow(level, Parse(MeasureScript(level, script, options)), acts);
}

} // namespace solver
