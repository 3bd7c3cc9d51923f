#pragma once
// Finds touches that finish a level with as many stars as it can, by search over touch timings on the
// game's own logic (each candidate is a LevelTrial from the level's start):
//  1. Reach the finish: run the plan; where the run dies or sticks, try touches in the frames before it
//     (press frame and hold length on a grid), keep those that get further, best first (finished, more
//     coins, further), and go on from each in turn, depth first, until one finishes. A stuck run is searched
//     until a little after the runner comes to rest (a wall jump back, a slide onto a ledge at a wall's
//     foot), so that a touch which only sets up the next one (onto the ledge, then over) is kept.
//  2. Take more coins: for each pick-up left by the best finish, try a touch as the runner comes up to it;
//     keep it when the run then takes more coins, repairing what follows with step 1 when it dies later
//     with more coins by then than the best run had.
//  3. Margins: for each touch of the result, how many frames it may move earlier and later, the others
//     held, with the run still finishing.

#include "level_trial.hpp"

#include <chrono>
#include <optional>
#include <vector>

namespace solver {

struct Solution {
    engine::TouchPlan plan;
    TrialOutcome outcome;
};

// How far one touch of a solution may move and the run still finish.
struct TouchMargin {
    int pressFrame = 0;
    int earlier = 0; // frames it may come earlier (up to kMarginProbe)
    int later = 0;   // frames it may come later
    int frames() const { return earlier + later; }
};

class LevelSolver {
public:
    static constexpr int kMarginProbe = 12;

    explicit LevelSolver(const LevelTrial& trial) : trial_(trial) {}

    // The best solution found within `budget` of wall time, or none when no finish was found.
    std::optional<Solution> Solve(std::chrono::duration<double> budget = std::chrono::seconds(60));
    // Margins of each touch of `solution`.
    std::vector<TouchMargin> Margins(const Solution& solution) const;

    // Each touch moved to the middle of its margin where the run still finishes with the same stars, so
    // that a shipped solution stands small changes; `margins` become those of the result.
    Solution Centre(const Solution& solution, std::vector<TouchMargin>& margins) const;

    int trials() const { return trials_; }

private:
    TrialOutcome Try(const engine::TouchPlan& plan);
    // Step 1 from `start`; `depth` bounds the touches added.
    std::optional<Solution> Finish(const Solution& start, int depth);
    // Step 2 on `best`.
    void TakeMoreCoins(Solution& best);
    bool OutOfTime() const;
    // Candidate touches before `outcome`'s end: plans that get further, best first.
    std::vector<Solution> Fixes(const Solution& from);

    const LevelTrial& trial_;
    std::chrono::steady_clock::time_point deadline_;
    int trials_ = 0;
};

// Orders finishes and non-finishes: more stars, then more coins, then fewer touches.
bool Better(const TrialOutcome& a, std::size_t touchesA, const TrialOutcome& b, std::size_t touchesB);

} // namespace solver
