#include "level_solver.hpp"

#include "game/player/player_state.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace solver {

namespace {

using engine::TouchPlan;

constexpr int kHolds[] = {LevelSolver::kTapFrames, LevelSolver::kHoldFrames};
constexpr int kPressStep = 2;
// A wall jump's touch goes down a tap's length before the release that jumps, but never before the slide.
constexpr int kWallPress = LevelSolver::kTapFrames;
// How far before a death the touch that avoids it is looked for.
constexpr int kLookBack = 75;
// Fixes followed from each dead end, the most slack first.
constexpr int kBranching = 3;
constexpr int kMaxDepth = 60;
// A stretch of press frames this long that all get further is slack enough: the search of a dead end
// stops once it has one.
constexpr int kEnoughSlack = 24;
// Frames after a stuck runner came to rest in which a touch is still tried.
constexpr int kAfterRest = 15;
// How far a slip of a touch's press or release is tried when candidates are ranked: a person's touch lands
// within about this many frames of where it was meant.
constexpr int kSlip = 3;
// A centred tap is held between these, so that its press and its release may each slip a few frames and
// it stays a tap; a hold is held long enough that it stays a hold.
constexpr int kShortestTap = 2;
constexpr int kLongestTap = 6;
constexpr int kCentredSlip = 6;
// A touch pressed this many frames after the runner came to stand at a wall counts as waiting for it.
constexpr int kWaitAtWall = 6;
// Of a coin touch's four slips, this many must bring the runner to the same place.
constexpr int kSteadyCoinTouch = 3;

bool Overlaps(const TouchPlan& plan, TouchPlan::Touch t) {
    return std::any_of(plan.touches.begin(), plan.touches.end(), [t](const TouchPlan::Touch& o) {
        return t.pressFrame <= o.releaseFrame + 1 && o.pressFrame <= t.releaseFrame + 1;
    });
}

// Whether touch `i` of `plan` starts after the level's first frame, after the touch before it has ended
// (a frame without a touch between them) and ends before the next one.
bool FitsBetweenNeighbours(const TouchPlan& plan, std::size_t i) {
    const std::vector<TouchPlan::Touch>& t = plan.touches;
    return t[i].pressFrame >= 1 && (i == 0 || t[i - 1].releaseFrame < t[i].pressFrame) &&
           (i + 1 == t.size() || t[i].releaseFrame < t[i + 1].pressFrame);
}

TouchPlan With(TouchPlan plan, TouchPlan::Touch t) {
    plan.Add(t);
    return plan;
}

// A touch that got further, how many frames around it did too, and how many of its slips (its press or
// its release a few frames either way) bring the runner to the same place as it does.
struct Tried {
    Solution solution;
    TouchPlan::Touch touch;
};
struct Candidate {
    Tried tried;
    int slack = 0;
    int steady = 0;
    bool waits = false; // pressed while the runner stands at a wall, whenever it got there
};

// The middle of a stretch of neighbouring touches that all got further, as one candidate.
void CloseStretch(std::vector<Tried>& stretch, int step, std::vector<Candidate>& out, bool waits = false) {
    if (stretch.empty()) {
        return;
    }
    const int slack = static_cast<int>(stretch.size()) * step;
    out.push_back({std::move(stretch[stretch.size() / 2]), slack, 0, waits});
    stretch.clear();
}

// The frame from which a stuck run's runner stood at a wall, idle on the ground, until the run was
// stopped; 0 when it did not end so.
int StandingAtWallFrom(const TrialOutcome& o) {
    if (o.end != TrialEnd::Stuck || o.statePath.empty()) {
        return 0;
    }
    const auto idle = static_cast<std::uint8_t>(game::PlayerState::Idle);
    std::size_t i = o.statePath.size();
    while (i > 0 && o.statePath[i - 1] == idle && o.groundedPath[i - 1] != 0) {
        --i;
    }
    return i == o.statePath.size() ? 0 : o.firstLevelFrame + static_cast<int>(i);
}

// The first frame from `after` on by which the runner has stood on something for a while, or the run's
// last frame before its end when it never settles.
int SettledFrame(const TrialOutcome& o, int after) {
    constexpr int kSettled = 20;
    int standing = 0;
    for (int f = std::max(after, o.firstLevelFrame); f < o.endFrame; ++f) {
        const auto i = static_cast<std::size_t>(f - o.firstLevelFrame);
        standing = i < o.groundedPath.size() && o.groundedPath[i] != 0 ? standing + 1 : 0;
        if (standing >= kSettled) {
            return f;
        }
    }
    return std::max(o.firstLevelFrame, o.endFrame - 1);
}

// Whether run `b` is where run `a` is in `frame`: near in x and, where `a` stands, standing at its height.
bool SamePlace(const TrialOutcome& a, const TrialOutcome& b, int frame) {
    constexpr float kNear = 0.6f;
    const auto i = static_cast<std::size_t>(frame - a.firstLevelFrame);
    if (frame < a.firstLevelFrame || i >= a.path.size() || i >= b.path.size() ||
        b.firstLevelFrame != a.firstLevelFrame) {
        return false;
    }
    const bool standing = a.groundedPath[i] != 0;
    const float height = standing ? 0.05f : 0.5f;
    return std::abs(a.path[i] - b.path[i]) < kNear && std::abs(a.pathY[i] - b.pathY[i]) < height &&
           (!standing || b.groundedPath[i] != 0);
}

// The frames of each wall slide, as [first, last] stretches.
std::vector<std::pair<int, int>> Slides(const std::vector<int>& frames) {
    std::vector<std::pair<int, int>> slides;
    for (const int f : frames) {
        if (slides.empty() || f != slides.back().second + 1) {
            slides.push_back({f, f});
        } else {
            slides.back().second = f;
        }
    }
    return slides;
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
    // Whether a touch gets further: past the old end by a good way, not just dying a little later, or higher
    // up (a wall jump's peak comes soon after the old one).
    const auto further = [&](TouchPlan::Touch touch, std::vector<Tried>& stretch) {
        if (Overlaps(from.plan, touch)) {
            return false;
        }
        TouchPlan plan = With(from.plan, touch);
        TrialOutcome next = Try(plan);
        if (next.finished() || (next.endFrame > end + 20 && next.bestX > o.bestX + 0.5f) ||
            (next.end == TrialEnd::Stuck && next.BestYFrom(earliest) > o.BestYFrom(earliest) + 0.5f)) {
            stretch.push_back({{std::move(plan), std::move(next)}, touch});
            return true;
        }
        return false;
    };
    std::vector<Candidate> found;
    std::vector<Tried> stretch;
    // Each kind of touch (a wall jump, a tap, a hold) is searched until it has a stretch with slack
    // enough, so that an easy tap does not hide a steadier hold.
    std::size_t kindStart = 0;
    const auto enough = [&] {
        return OutOfTime() || std::any_of(found.begin() + static_cast<std::ptrdiff_t>(kindStart), found.end(),
                                          [](const Candidate& c) { return c.slack >= kEnoughSlack; });
    };
    // A wall jump is a touch ending while the runner slides down a wall: every frame of each slide before
    // the end is tried, latest first; the frames that work are a stretch of their own.
    const std::vector<std::pair<int, int>> slides = Slides(o.wallSlideFrames);
    for (auto s = slides.rbegin(); s != slides.rend() && !enough(); ++s) {
        for (int release = s->second + 1; release > s->first && !OutOfTime(); --release) {
            const int press = std::max(release - kWallPress, s->first);
            if (release > latest + 1 || press < earliest || !further({press, release}, stretch)) {
                CloseStretch(stretch, 1, found);
            }
        }
        CloseStretch(stretch, 1, found);
    }
    // A touch that comes once the runner has stood at a wall for a moment finds it there however early or
    // late it got there: the run is back in step with the plan from then on. Such presses make a stretch of
    // their own.
    const int standing = StandingAtWallFrom(o);
    const int waited = standing == 0 ? latest + 1 : standing + kWaitAtWall;
    for (const int hold : kHolds) {
        kindStart = found.size();
        for (int press = latest; press >= earliest && !enough(); press -= kPressStep) {
            if (press < waited && press + kPressStep >= waited) {
                CloseStretch(stretch, kPressStep, found, true);
            }
            if (!further({press, press + hold}, stretch)) {
                CloseStretch(stretch, kPressStep, found, press >= waited);
            }
        }
        CloseStretch(stretch, kPressStep, found);
    }
    for (Candidate& c : found) {
        c.steady = Steadiness(from.plan, c.tried.touch, c.tried.solution.outcome);
    }
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        const TrialOutcome& oa = a.tried.solution.outcome;
        const TrialOutcome& ob = b.tried.solution.outcome;
        if (oa.finished() != ob.finished()) {
            return oa.finished();
        }
        if (a.steady != b.steady) {
            return a.steady > b.steady;
        }
        if (a.waits != b.waits) {
            return a.waits;
        }
        if (a.slack != b.slack) {
            return a.slack > b.slack;
        }
        return oa.endFrame > ob.endFrame;
    });
    std::vector<Solution> fixes;
    for (Candidate& c : found) {
        fixes.push_back(std::move(c.tried.solution));
    }
    return fixes;
}

int LevelSolver::Steadiness(const TouchPlan& before, TouchPlan::Touch touch, const TrialOutcome& with) {
    const int settled = SettledFrame(with, touch.releaseFrame);
    const TouchPlan::Touch slips[] = {{touch.pressFrame - kSlip, touch.releaseFrame},
                                      {touch.pressFrame + kSlip, touch.releaseFrame},
                                      {touch.pressFrame, touch.releaseFrame - kSlip},
                                      {touch.pressFrame, touch.releaseFrame + kSlip}};
    int steady = 0;
    for (const TouchPlan::Touch slip : slips) {
        if (OutOfTime()) {
            break;
        }
        const TouchPlan::Touch held{slip.pressFrame, std::max(slip.releaseFrame, slip.pressFrame + 1)};
        if (held.pressFrame < 1 || Overlaps(before, held)) {
            continue;
        }
        if (SamePlace(with, Try(With(before, held)), settled)) {
            ++steady;
        }
    }
    return steady;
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
    // Three stars with some coins to spare, so that a run a few frames off still has them.
    const auto plenty = [&best] {
        const int total = best.outcome.totalCoins;
        const int threeStars = (3 * total + 3) / 4;
        return best.outcome.stars >= 3 &&
               best.outcome.coins >= std::min(total, threeStars + std::max(2, total / 10));
    };
    float lastX = -1e9f;
    for (const engine::Vector2 target : targets) {
        if (OutOfTime() || plenty()) {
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
                ++trials_;
                next.outcome = trial_.Run(next.plan, 6000, {&best.outcome, touch.releaseFrame + 1});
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
                // A coin touch whose slips send the runner elsewhere would cost more finishes than it
                // brings coins.
                if (Better(next.outcome, next.plan.touches.size(), best.outcome, best.plan.touches.size()) &&
                    next.outcome.coins > best.outcome.coins &&
                    Steadiness(best.plan, touch, next.outcome) >= kSteadyCoinTouch) {
                    // A run that ended on coming back onto the best one's way is played whole: the next
                    // pick-ups are looked for along it.
                    if (next.outcome.joined) {
                        next.outcome = Try(next.plan);
                    }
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

bool LevelSolver::StillFinishes(const Solution& solution, const TouchPlan& plan, int movedFrom) const {
    return trial_.Run(plan, 6000, {&solution.outcome, movedFrom}).finished();
}

Slack LevelSolver::Probe(const Solution& solution, std::size_t i, bool press, int step) const {
    const std::vector<TouchPlan::Touch>& touches = solution.plan.touches;
    const TouchPlan::Touch t = touches[i];
    // How far this end may move before it meets the touch's other end or a neighbour: held at least a
    // frame, a frame without a touch before the press and after the release.
    const int before = i == 0 ? 1 : touches[i - 1].releaseFrame + 1;
    const int after = i + 1 == touches.size() ? 1 << 20 : touches[i + 1].pressFrame - 1;
    const int room = press ? (step < 0 ? t.pressFrame - before : t.releaseFrame - 1 - t.pressFrame)
                           : (step < 0 ? t.releaseFrame - 1 - t.pressFrame : after - t.releaseFrame);
    // The furthest offset first; where it fails, the edge is found by halving (a window has no holes as a
    // rule, and the fairness table, not the windows, is the last word).
    const int reach = std::min(room, kMarginProbe);
    const auto passes = [&](int offset) {
        TouchPlan plan = solution.plan;
        (press ? plan.touches[i].pressFrame : plan.touches[i].releaseFrame) += step * offset;
        // The run is its old self again once the moved touch is over and the runner is back on its way.
        const int over = std::max(plan.touches[i].releaseFrame, t.releaseFrame) + 1;
        return StillFinishes(solution, plan, over);
    };
    Slack slack;
    if (reach <= 0) {
        slack.open = room < kMarginProbe;
        return slack;
    }
    if (passes(reach)) {
        slack.frames = reach;
        slack.open = room < kMarginProbe;
        return slack;
    }
    // A side already roomy is found to within two frames: a frame more or less of it does not move the
    // middle a person's touch is aimed at.
    constexpr int kRoomy = 6;
    int good = 0;
    int bad = reach;
    while (bad - good > (good >= kRoomy ? 2 : 1)) {
        const int mid = (good + bad) / 2;
        (passes(mid) ? good : bad) = mid;
    }
    slack.frames = good;
    return slack;
}

TouchMargin LevelSolver::MarginOf(const Solution& solution, std::size_t i) const {
    TouchMargin m;
    m.pressFrame = solution.plan.touches[i].pressFrame;
    m.releaseFrame = solution.plan.touches[i].releaseFrame;
    m.x = solution.outcome.XAt(m.pressFrame);
    m.pressEarlier = Probe(solution, i, true, -1);
    m.pressLater = Probe(solution, i, true, +1);
    m.releaseEarlier = Probe(solution, i, false, -1);
    m.releaseLater = Probe(solution, i, false, +1);
    return m;
}

std::vector<TouchMargin> LevelSolver::Margins(const Solution& solution) const {
    std::vector<TouchMargin> margins;
    for (std::size_t i = 0; i < solution.plan.touches.size(); ++i) {
        margins.push_back(MarginOf(solution, i));
    }
    return margins;
}

Solution LevelSolver::Centre(const Solution& solution, std::vector<TouchMargin>& margins) const {
    Solution centred = solution;
    for (std::size_t i = 0; i < centred.plan.touches.size(); ++i) {
        // The middle of what was measured; a side that met only a neighbour is not pulled towards. The
        // touch stays the kind of touch it is: a tap short enough that a slip keeps it a tap, a hold long
        // enough that a slip keeps it a hold.
        // Touches moved before this one change its windows: they are measured again on the plan as it is.
        const TouchMargin m = MarginOf(centred, i);
        const TouchPlan::Touch t = centred.plan.touches[i];
        const bool tap = t.releaseFrame - t.pressFrame < kHoldFrames - kCentredSlip;
        const int pressBy = (m.pressLater.frames - m.pressEarlier.frames) / 2;
        const int releaseBy = (m.releaseLater.frames - m.releaseEarlier.frames) / 2;
        const int shortest = tap ? kShortestTap : kHoldFrames - kCentredSlip;
        const int longest = tap ? kLongestTap : 1 << 20;
        const auto centredOn = [&](int press, int release) {
            return TouchPlan::Touch{press, press + std::clamp(release - press, shortest, longest)};
        };
        // The windows were measured one end at a time: both ends moved to their middles may not pass where
        // each did alone, so the touch moved whole to the press's middle, and half way, are tried next.
        const TouchPlan::Touch tries[] = {
            centredOn(t.pressFrame + pressBy, t.releaseFrame + releaseBy),
            centredOn(t.pressFrame + pressBy, t.releaseFrame + pressBy),
            centredOn(t.pressFrame + pressBy / 2, t.releaseFrame + pressBy / 2)};
        for (const TouchPlan::Touch& moved : tries) {
            if (moved.pressFrame == t.pressFrame && moved.releaseFrame == t.releaseFrame) {
                break;
            }
            TouchPlan plan = centred.plan;
            plan.touches[i] = moved;
            if (!FitsBetweenNeighbours(plan, i)) {
                continue;
            }
            TrialOutcome o = trial_.Run(plan);
            if (o.finished() && o.stars >= centred.outcome.stars) {
                centred = {std::move(plan), std::move(o)};
                break;
            }
        }
    }
    margins = Margins(centred);
    return centred;
}

} // namespace solver
