#pragma once
// Finds touches that finish a level with as many stars as it can, and that a person can repeat: a touch is
// one of the two a player does at will (a tap or a hold, each in the middle of its range), chosen where
// its press may move furthest both ways, and last moved to the middle of what still passes. The search
// runs on the game's own logic (each candidate is a LevelTrial from the level's start):
//  1. Reach the finish: run the plan; where the run dies or sticks, try touches in the frames before it
//     (every other press frame, a tap and a hold; a release in each frame of a wall slide), keep those that
//     get further, and follow first the steadiest (a press or release a few frames off still brings the
//     runner to the same place) and then those with the most slack: a touch whose neighbours in press frame
//     get further too, from the middle of the longest such stretch. Depth first, until one finishes. A
//     stuck run is searched until a little after the runner comes to rest (a wall jump back, a slide onto a
//     ledge at a wall's foot), so that a touch which only sets up the next one is kept.
//  2. Take more coins, up to three stars with some to spare: for each pick-up left by the best finish, try
//     a touch as the runner comes up to it; keep it when the run then takes more coins and the touch is
//     steady, repairing what follows with step 1 when it dies later with more coins by then than the best
//     run had.
//  3. Windows: for each touch of the result, how far its press and its release may each move, the rest of
//     the plan exact, with the run still finishing; then each press and release is moved to the middle of
//     its window.

#include "level_trial.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace solver {

struct Solution {
    engine::TouchPlan plan;
    TrialOutcome outcome;
};

// How far one end of a touch may move one way and the run still finish.
struct Slack {
    int frames = 0;    // frames it may move (up to kMarginProbe)
    bool open = false; // it stopped only at a neighbouring touch or at the shortest touch, not at a failure
    int Counted(int probe) const { return open ? probe : frames; }
};

// How far the press and the release of one touch of a solution may each move, the rest exact.
struct TouchMargin {
    int pressFrame = 0;
    int releaseFrame = 0;
    float x = 0.0f; // the runner's x at the press
    Slack pressEarlier, pressLater, releaseEarlier, releaseLater;

    // Frames the press (the release) may land in; a side stopped only by a neighbour counts in full.
    int PressWindow(int probe) const { return pressEarlier.Counted(probe) + pressLater.Counted(probe) + 1; }
    int ReleaseWindow(int probe) const {
        return releaseEarlier.Counted(probe) + releaseLater.Counted(probe) + 1;
    }
    int Window(int probe) const { return std::min(PressWindow(probe), ReleaseWindow(probe)); }
    // A touch that may move the whole probe every way decides nothing (a coin jump, a slow wall slide).
    bool Decisive(int probe) const { return Window(probe) < 2 * probe + 1; }
};

class LevelSolver {
public:
    static constexpr int kMarginProbe = 24;
    // The two touches a player does at will, each in the middle of its range: a tap (held 1 to 8 frames)
    // and a hold (15 frames and more); with a few frames' slip of press and release they stay what they are.
    static constexpr int kTapFrames = 4;
    static constexpr int kHoldFrames = 25;

    explicit LevelSolver(const LevelTrial& trial) : trial_(trial) {}

    // The best solution found within `budget` of wall time, or none when no finish was found.
    std::optional<Solution> Solve(std::chrono::duration<double> budget = std::chrono::seconds(60));
    // The windows of each touch of `solution`.
    std::vector<TouchMargin> Margins(const Solution& solution) const;

    // Each press and release moved to the middle of its window, measured on the plan as the touches before
    // it have been moved, where the run still finishes with the same stars, so that a shipped solution
    // stands a person's slips; `margins` become those of the result.
    Solution Centre(const Solution& solution, std::vector<TouchMargin>& margins) const;

    int trials() const { return trials_; }

private:
    TrialOutcome Try(const engine::TouchPlan& plan);
    // Step 1 from `start`; `depth` bounds the touches added.
    std::optional<Solution> Finish(const Solution& start, int depth);
    // Step 2 on `best`.
    void TakeMoreCoins(Solution& best);
    bool OutOfTime() const;
    // Candidate touches before `outcome`'s end: plans that get further, the steadiest and then the ones
    // with the most slack first.
    std::vector<Solution> Fixes(const Solution& from);
    // Of the four slips of `touch` added to `before` (press or release a few frames either way), how many
    // bring the runner to where the touch itself (`with`) has it once it has settled on the ground: a touch
    // whose slips end somewhere else (onto a step it was meant to miss, or waiting at a wall it was meant
    // to skip) puts every later touch of the line out of step.
    int Steadiness(const engine::TouchPlan& before, engine::TouchPlan::Touch touch, const TrialOutcome& with);
    // Whether `plan` still finishes; a run that comes back onto `solution`'s path once `moved` is over is
    // taken to finish as it did.
    bool StillFinishes(const Solution& solution, const engine::TouchPlan& plan, int movedFrom) const;
    // One side of one end of touch `i`: how many frames it may move by `step` (-1 or +1).
    Slack Probe(const Solution& solution, std::size_t i, bool press, int step) const;
    TouchMargin MarginOf(const Solution& solution, std::size_t i) const;

    const LevelTrial& trial_;
    std::chrono::steady_clock::time_point deadline_;
    int trials_ = 0;
};

// Orders finishes and non-finishes: more stars, then more coins, then fewer touches.
bool Better(const TrialOutcome& a, std::size_t touchesA, const TrialOutcome& b, std::size_t touchesB);

} // namespace solver
