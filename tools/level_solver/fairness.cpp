/*
 * Replays a touch plan many times with its timings shifted by seeded random frames and tallies how
 * the runs end. PlayJittered has Jittered build each run's plan, plays it through the trial and
 * counts the outcome into a JitterRuns; LineInPlaceIsSteadier weighs two such tallies against each
 * other. The draws depend only on seed, k and run number, so two plans compared under one seed get
 * the same shifts touch for touch.
 */
#include "fairness.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace solver {

namespace {

// A uniform whole number in [-k, k] from the standard's fixed generator (its output is the same on every
// library, unlike the distributions').
int Draw(std::mt19937& random, int k) {
    // With k = 3 the span is 7: remainders 0 to 6 become -3 to 3. k must not be negative.
    const auto span = static_cast<std::uint32_t>(2 * k + 1);
    return static_cast<int>(random() % span) - k;
}

} // namespace

std::vector<std::pair<int, int>> JitterRuns::WorstSpots(std::size_t count) const {
    std::map<int, int> at;
    for (const float x : failedAt) {
        ++at[static_cast<int>(std::lround(x))];
    }
    std::vector<std::pair<int, int>> spots(at.begin(), at.end());
    // The map hands the spots over by rising x, and the stable sort keeps that order among equal
    // counts.
    std::stable_sort(spots.begin(), spots.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (spots.size() > count) {
        spots.resize(count);
    }
    return spots;
}

engine::TouchPlan Jittered(const engine::TouchPlan& plan, int k, std::uint32_t seed, int run) {
    std::seed_seq seq{seed, static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(run)};
    std::mt19937 random(seq);
    engine::TouchPlan moved;
    int lastRelease = 0;
    for (const engine::TouchPlan::Touch& t : plan.touches) {
        // Both draws are made for every touch, so that one clamped touch does not shift the draws of the
        // rest.
        const int press = t.pressFrame + Draw(random, k);
        const int release = t.releaseFrame + Draw(random, k);
        engine::TouchPlan::Touch j;
        // After a release at frame 20, a press drawn to 18 moves to 21, and a release drawn to 19
        // then moves to 22.
        j.pressFrame = std::max({press, lastRelease + 1, 1});
        j.releaseFrame = std::max(release, j.pressFrame + 1);
        moved.touches.push_back(j);
        lastRelease = j.releaseFrame;
    }
    return moved;
}

void JitterRuns::Add(bool finishedIt, bool withThreeStars, float endX) {
    ++runs;
    if (!finishedIt) {
        failedAt.push_back(endX);
        return;
    }
    ++finished;
    threeStars += withThreeStars ? 1 : 0;
}

JitterRuns PlayJittered(const LevelTrial& trial, const engine::TouchPlan& plan, int k, int runs,
                        std::uint32_t seed) {
    JitterRuns out;
    out.k = k;
    for (int r = 0; r < runs; ++r) {
        const TrialOutcome o = trial.Run(Jittered(plan, k, seed, r));
        out.Add(o.finished(), o.stars >= 3, o.x);
    }
    return out;
}

std::uint32_t LevelSeed(const std::string& level) {
    // FNV-1a over the name.
    std::uint32_t h = 2166136261u;
    for (const char c : level) {
        // The cast keeps bytes above 127 from sign-extending, so the seed does not depend on
        // whether char is signed.
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return h;
}

bool LineInPlaceIsSteadier(const LevelTrial& trial, const engine::TouchPlan& inPlace,
                           const engine::TouchPlan& found, int foundStars, int k, int runs,
                           std::uint32_t seed) {
    // One unshifted play comes first, since failing it settles the answer without the two jittered
    // series.
    const TrialOutcome o = trial.Run(inPlace);
    if (!o.finished() || o.stars < foundStars) {
        return false;
    }
    // A tie returns false, so the found line wins it.
    return PlayJittered(trial, inPlace, k, runs, seed).finished >
           PlayJittered(trial, found, k, runs, seed).finished;
}

} // namespace solver
