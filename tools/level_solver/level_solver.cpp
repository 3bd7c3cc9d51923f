#include "level_solver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace solver {

namespace {

using engine::TouchPlan;

// Hold lengths tried for a new touch, in frames: a tap, a mid jump, a full jump with a long hold.
constexpr int kHolds[] = {5, 14, 22, 30};
constexpr int kPressStep = 3;
// A wall jump's touch goes down this many frames before the release that jumps.
constexpr int kWallPress = 2;
// How far before a death the touch that avoids it is looked for.
constexpr int kLookBack = 75;
// Fixes followed from each dead end, best first.
constexpr int kBranching = 3;
constexpr int kMaxDepth = 60;
// Fixes enough to choose from: the search of one dead end stops there.
constexpr std::size_t kEnoughFixes = 8;
// Frames after a stuck runner came to rest in which a touch is still tried.
constexpr int kAfterRest = 15;

bool Overlaps(const TouchPlan& plan, TouchPlan::Touch t) {
    return std::any_of(plan.touches.begin(), plan.touches.end(), [t](const TouchPlan::Touch& o) {
        return t.pressFrame <= o.releaseFrame + 1 && o.pressFrame <= t.releaseFrame + 1;
    });
}

TouchPlan With(TouchPlan plan, TouchPlan::Touch t) {
    plan.Add(t);
    return plan;
}

} // namespace

bool Better(const TrialOutcome& a, std::size_t touchesA, const TrialOutcome& b, std::size_t touchesB) {
    if (a.finished() != b.finished()) {
        return a.finished();
    }
    if (a.stars != b.stars) {
        return a.stars > b.stars;
    }
    if (a.coins != b.coins) {
        return a.coins > b.coins;
    }
    return touchesA < touchesB;
}

TrialOutcome LevelSolver::Try(const TouchPlan& plan) {
    ++trials_;
    return trial_.Run(plan);
}

bool LevelSolver::OutOfTime() const {
    return std::chrono::steady_clock::now() > deadline_;
}

std::vector<Solution> LevelSolver::Fixes(const Solution& from) {
    const TrialOutcome& o = from.outcome;
    const int end = o.endFrame;
    // A new touch comes after the plan's last one; it is looked for from a little after the end back to
    // some way before the runner last left the ground.
    const int lookFrom = o.end == TrialEnd::Died ? std::min(end, o.lastGroundedFrame) : end;
    const int earliest = std::max({o.firstLevelFrame + 1, from.plan.lastFrame() + 2, lookFrom - kLookBack});
    // A climb of wall jumps below an earlier height shows no headway: a stuck run's slides count too.
    const int lastSlide = o.wallSlideFrames.empty() ? 0 : o.wallSlideFrames.back() + 1;
    // A stuck runner may still be on the move after its last headway (back from a wall jump the wrong way);
    // the touch that gets on may come once it has come to rest.
    const int latest =
        o.end == TrialEnd::Stuck ? std::max({end + 30, lastSlide, o.LastMoveFrame() + kAfterRest}) : end - 1;
    std::vector<Solution> found;
    const auto tryTouch = [&](TouchPlan::Touch touch) {
        if (Overlaps(from.plan, touch)) {
            return;
        }
        TouchPlan plan = With(from.plan, touch);
        TrialOutcome next = Try(plan);
        // Further means past the old end by a good way, not just dying a little later, or higher up (a
        // wall jump's peak comes soon after the old one).
        if (next.finished() || (next.endFrame > end + 20 && next.bestX > o.bestX + 0.5f) ||
            (next.end == TrialEnd::Stuck && next.BestYFrom(earliest) > o.BestYFrom(earliest) + 0.5f)) {
            found.push_back({std::move(plan), std::move(next)});
        }
    };
    // A wall jump is a touch ending while the runner slides down a wall: every frame of the slides
    // before the end is tried, latest first, since the frames that work are often few (a chimney).
    for (auto w = o.wallSlideFrames.rbegin(); w != o.wallSlideFrames.rend() && !OutOfTime(); ++w) {
        const int release = *w + 1;
        if (release > latest + 1 || release - kWallPress < earliest) {
            continue;
        }
        tryTouch({release - kWallPress, release});
    }
    for (int press = latest; press >= earliest && !OutOfTime() && found.size() < kEnoughFixes;
         press -= kPressStep) {
        for (const int hold : kHolds) {
            tryTouch({press, press + hold});
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Solution& a, const Solution& b) {
        if (a.outcome.finished() != b.outcome.finished()) {
            return a.outcome.finished();
        }
        if (a.outcome.finished()) {
            return Better(a.outcome, a.plan.touches.size(), b.outcome, b.plan.touches.size());
        }
        if (a.outcome.endFrame != b.outcome.endFrame) {
            return a.outcome.endFrame > b.outcome.endFrame;
        }
        return a.outcome.coins > b.outcome.coins;
    });
    return found;
}

std::optional<Solution> LevelSolver::Finish(const Solution& start, int depth) {
    if (start.outcome.finished()) {
        return start;
    }
    if (depth <= 0 || OutOfTime()) {
        return std::nullopt;
    }
    std::vector<Solution> fixes = Fixes(start);
    if (std::getenv("LEVEL_SOLVER_TRACE") != nullptr) {
        std::fprintf(
            stderr,
            "depth %d: end %d at frame %d x %.2f (grounded %d, last touch %d, %zu wall frames, last %d), %zu "
            "fixes\n",
            depth, static_cast<int>(start.outcome.end), start.outcome.endFrame, start.outcome.x,
            start.outcome.lastGroundedFrame, start.plan.lastFrame(), start.outcome.wallSlideFrames.size(),
            start.outcome.wallSlideFrames.empty() ? 0 : start.outcome.wallSlideFrames.back(), fixes.size());
    }
    const std::size_t tries = std::min<std::size_t>(fixes.size(), kBranching);
    for (std::size_t i = 0; i < tries; ++i) {
        if (std::optional<Solution> done = Finish(fixes[i], depth - 1)) {
            return done;
        }
    }
    return std::nullopt;
}

void LevelSolver::TakeMoreCoins(Solution& best) {
    // Pick-ups left along the way, left to right, one try per place.
    std::vector<engine::Vector2> targets = best.outcome.pickupsLeft;
    std::sort(targets.begin(), targets.end(), [](engine::Vector2 a, engine::Vector2 b) { return a.x < b.x; });
    float lastX = -1e9f;
    for (const engine::Vector2 target : targets) {
        if (OutOfTime() || best.outcome.stars >= 3) {
            return;
        }
        if (target.x < lastX + 1.0f) {
            continue;
        }
        lastX = target.x;
        // The frames in which the runner comes up to it on the best run so far.
        int from = 0;
        int to = 0;
        for (int f = best.outcome.firstLevelFrame; f <= best.outcome.endFrame; ++f) {
            const float x = best.outcome.XAt(f);
            if (from == 0 && x >= target.x - 5.0f) {
                from = f;
            }
            if (x >= target.x - 0.3f) {
                to = f;
                break;
            }
        }
        bool improved = false;
        for (int press = from; from > 0 && press <= to && !improved && !OutOfTime(); press += kPressStep) {
            for (const int hold : kHolds) {
                const TouchPlan::Touch touch{press, press + hold};
                if (Overlaps(best.plan, touch)) {
                    continue;
                }
                Solution next{With(best.plan, touch), {}};
                next.outcome = Try(next.plan);
                // Only a touch that has more coins by its trouble than the best run had by then is worth
                // finding the rest again for.
                if (!next.outcome.finished() && next.outcome.bestX > target.x + 1.0f &&
                    next.outcome.coins > best.outcome.CoinsAt(next.outcome.endFrame)) {
                    // It went past the pick-up and met trouble later: the touches after it no longer fit, so
                    // the rest is found again from this touch on.
                    Solution rest{next.plan, {}};
                    rest.plan.touches.erase(
                        std::remove_if(rest.plan.touches.begin(), rest.plan.touches.end(),
                                       [press](const TouchPlan::Touch& t) { return t.pressFrame > press; }),
                        rest.plan.touches.end());
                    rest.outcome = Try(rest.plan);
                    if (std::optional<Solution> done = Finish(rest, kMaxDepth)) {
                        next = std::move(*done);
                    }
                }
                if (Better(next.outcome, next.plan.touches.size(), best.outcome, best.plan.touches.size()) &&
                    next.outcome.coins > best.outcome.coins) {
                    best = std::move(next);
                    improved = true;
                    break;
                }
            }
        }
    }
}

std::optional<Solution> LevelSolver::Solve(std::chrono::duration<double> budget) {
    deadline_ = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(budget);
    Solution start{{}, {}};
    start.outcome = Try(start.plan);
    std::optional<Solution> best = Finish(start, kMaxDepth);
    if (!best) {
        return std::nullopt;
    }
    TakeMoreCoins(*best);
    return best;
}

std::vector<TouchMargin> LevelSolver::Margins(const Solution& solution) const {
    std::vector<TouchMargin> margins;
    const auto finishesMoved = [&](std::size_t i, int by) {
        TouchPlan plan = solution.plan;
        TouchPlan::Touch& t = plan.touches[i];
        t.pressFrame += by;
        t.releaseFrame += by;
        const bool clear =
            (i == 0 || plan.touches[i - 1].releaseFrame < t.pressFrame - 1) &&
            (i + 1 == plan.touches.size() || t.releaseFrame < plan.touches[i + 1].pressFrame - 1) &&
            t.pressFrame > 0;
        return clear && trial_.Run(plan).finished();
    };
    for (std::size_t i = 0; i < solution.plan.touches.size(); ++i) {
        TouchMargin m;
        m.pressFrame = solution.plan.touches[i].pressFrame;
        while (m.earlier < kMarginProbe && finishesMoved(i, -(m.earlier + 1))) {
            ++m.earlier;
        }
        while (m.later < kMarginProbe && finishesMoved(i, m.later + 1)) {
            ++m.later;
        }
        margins.push_back(m);
    }
    return margins;
}

Solution LevelSolver::Centre(const Solution& solution, std::vector<TouchMargin>& margins) const {
    Solution centred = solution;
    for (std::size_t i = 0; i < centred.plan.touches.size() && i < margins.size(); ++i) {
        const int by = (margins[i].later - margins[i].earlier) / 2;
        if (by == 0) {
            continue;
        }
        TouchPlan plan = centred.plan;
        plan.touches[i].pressFrame += by;
        plan.touches[i].releaseFrame += by;
        TrialOutcome o = trial_.Run(plan);
        if (o.finished() && o.stars >= centred.outcome.stars) {
            centred = {std::move(plan), std::move(o)};
        }
    }
    margins = Margins(centred);
    return centred;
}

} // namespace solver
