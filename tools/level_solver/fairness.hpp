#pragma once
// How forgiving a solution is to a person's timing. A person's touch lands within a few frames of where it
// was meant, and its length varies as much: every press and every release of the solution is moved on its
// own by a whole number of frames drawn uniformly from [-k, k], and the level is played again. The share
// of such runs that still finish (without losing a health point) is the level's fairness at k; where the
// others end shows the jumps that ask for too much.

#include "level_trial.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace solver {

// Seeded runs of one plan at one noise.
struct JitterRuns {
    int k = 0;
    int runs = 0;
    int finished = 0;
    int threeStars = 0;
    std::vector<float> failedAt; // the x where each run that did not finish ended

    // Counts one run in: whether it finished, with three stars, and where it ended.
    void Add(bool finishedIt, bool withThreeStars, float endX);
    double FinishShare() const { return runs == 0 ? 0.0 : static_cast<double>(finished) / runs; }
    double ThreeStarShare() const { return runs == 0 ? 0.0 : static_cast<double>(threeStars) / runs; }
    // The places where most failing runs ended: whole units of x, most first, at most `count`.
    std::vector<std::pair<int, int>> WorstSpots(std::size_t count) const;
};

// `plan` with each press and release moved by its own draw from [-k, k]. A touch is held at least one
// frame, a press comes after the previous touch's release (the frame between them sees no touch), and no
// press comes before the level's first frame.
engine::TouchPlan Jittered(const engine::TouchPlan& plan, int k, std::uint32_t seed, int run);

// `runs` plays of `plan` jittered at k; run r uses the draws of (seed, k, r), so a table is the same every
// time it is taken.
JitterRuns PlayJittered(const LevelTrial& trial, const engine::TouchPlan& plan, int k, int runs,
                        std::uint32_t seed);

// A seed made from a level's name, so that each level's runs differ but never change.
std::uint32_t LevelSeed(const std::string& level);

// Whether the line already in place should stay rather than give way to one just found (`found`, with the
// stars it takes): it still finishes with as many stars, and more of its runs jittered at k finish. A
// search cannot see which swing of the ground speed a run falls into, so solving an unchanged level again
// may come back with a line whose slips drift out of step more often than the one before.
bool LineInPlaceIsSteadier(const LevelTrial& trial, const engine::TouchPlan& inPlace,
                           const engine::TouchPlan& found, int foundStars, int k, int runs,
                           std::uint32_t seed);

} // namespace solver
