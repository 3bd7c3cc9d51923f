#include "jump_envelope.hpp"

#include "game/player/player_state.hpp"

#include <algorithm>
#include <cstdio>

namespace solver {

namespace {

constexpr float kLabObstacleX = 70.0f;
constexpr float kLabWallX = 130.0f;
constexpr float kLabFlatX = 30.0f; // a jump from here is down again long before the obstacle
// The jump at the wall holds long enough for its full height and lets go while still rising, so that its
// release is not itself a jump off the wall.
constexpr int kApproachHold = 12;
constexpr int kFrameLimit = 3000;

bool Is(const TrialOutcome& o, std::size_t i, game::PlayerState state) {
    return o.statePath[i] == static_cast<std::uint8_t>(state);
}

} // namespace

template <typename Pick> int JumpLab::FirstFrame(const TrialOutcome& o, int from, Pick pick) {
    for (std::size_t i = static_cast<std::size_t>(std::max(from - o.firstLevelFrame, 0)); i < o.path.size();
         ++i) {
        if (pick(i)) {
            return o.firstLevelFrame + static_cast<int>(i);
        }
    }
    return 0;
}

JumpLab::JumpLab(const std::filesystem::path& contentDir, const std::filesystem::path& labDir)
    : lab_(contentDir, "Level11", labDir) {
    // The runner's way without a touch gives the frames to press at.
    const TrialOutcome run = lab_.Run({}, kFrameLimit);
    flatPress_ = FirstFrame(run, 0, [&](std::size_t i) { return run.path[i] >= kLabFlatX; });
    obstacleFrame_ =
        FirstFrame(run, 0, [&](std::size_t i) { return Is(run, i, game::PlayerState::JumpOver); });
    // The jump that meets the wall highest: from the presses between four and one units before it.
    float highest = -1e9f;
    const int from = FirstFrame(run, 0, [&](std::size_t i) { return run.path[i] >= kLabWallX - 4.0f; });
    const int to = FirstFrame(run, 0, [&](std::size_t i) { return run.path[i] >= kLabWallX - 1.0f; });
    for (int press = from; press <= to; ++press) {
        engine::TouchPlan plan;
        plan.Add({press, press + kApproachHold});
        const TrialOutcome o = lab_.Run(plan, kFrameLimit);
        const int slide =
            FirstFrame(o, press, [&](std::size_t i) { return Is(o, i, game::PlayerState::RightWall); });
        if (slide != 0 && o.pathY[static_cast<std::size_t>(slide - o.firstLevelFrame)] > highest) {
            highest = o.pathY[static_cast<std::size_t>(slide - o.firstLevelFrame)];
            wallApproach_ = press;
            slideStart_ = slide;
        }
    }
}

JumpFigures JumpLab::Flight(const TrialOutcome& o, int takeOff, int hold) {
    JumpFigures f;
    f.hold = hold;
    const auto at = static_cast<std::size_t>(takeOff - o.firstLevelFrame);
    if (takeOff < o.firstLevelFrame || at + 1 >= o.path.size()) {
        return f;
    }
    const float x0 = o.path[at];
    const float y0 = o.pathY[at];
    float top = y0;
    for (std::size_t i = at + 1; i < o.path.size(); ++i) {
        top = std::max(top, o.pathY[i]);
        // Down again: standing on something, or below the take-off's height on the way down.
        if (o.groundedPath[i] != 0 || (o.pathY[i] < y0 && top > y0)) {
            f.measured = true;
            f.distance = std::abs(o.path[i] - x0);
            f.height = top - y0;
            f.airFrames = static_cast<int>(i - at);
            return f;
        }
    }
    return f;
}

JumpFigures JumpLab::Flat(int hold) const {
    engine::TouchPlan plan;
    plan.Add({flatPress_, flatPress_ + hold});
    return Flight(lab_.Run(plan, kFrameLimit), flatPress_ - 1, hold);
}

JumpFigures JumpLab::Boosted(int hold) const {
    // The boosted jump comes on the first frame after the obstacle was met.
    engine::TouchPlan plan;
    plan.Add({obstacleFrame_ + 1, obstacleFrame_ + 1 + hold});
    return Flight(lab_.Run(plan, kFrameLimit), obstacleFrame_, hold);
}

JumpFigures JumpLab::Wall(int hold) const {
    engine::TouchPlan plan;
    plan.Add({wallApproach_, wallApproach_ + kApproachHold});
    plan.Add({slideStart_, slideStart_ + hold});
    const TrialOutcome o = lab_.Run(plan, kFrameLimit);
    const int release = slideStart_ + hold;
    // The jump comes at the release only if the runner still slides in the frame before it.
    const auto before = static_cast<std::size_t>(release - 1 - o.firstLevelFrame);
    JumpFigures none;
    none.hold = hold;
    if (before >= o.statePath.size() || !Is(o, before, game::PlayerState::RightWall)) {
        return none;
    }
    return Flight(o, release - 1, hold);
}

JumpEnvelope JumpLab::Measure(int longestHold) const {
    JumpEnvelope e;
    for (int hold = 1; hold <= longestHold; ++hold) {
        e.flat.push_back(Flat(hold));
        e.wall.push_back(Wall(hold));
        e.boosted.push_back(Boosted(hold));
    }
    return e;
}

namespace {

void PrintFigures(const JumpFigures& f) {
    if (f.measured) {
        std::printf(" | %6.2f %6.2f %4d", f.distance, f.height, f.airFrames);
    } else {
        std::printf(" |      -      -    -");
    }
}

// The range of distance and height over the holds from `first` to `last`.
void PrintRange(const char* what, const std::vector<JumpFigures>& jumps, int first, int last) {
    float dMin = 1e9f, dMax = -1e9f, hMin = 1e9f, hMax = -1e9f;
    int aMin = 1 << 30, aMax = 0;
    for (const JumpFigures& f : jumps) {
        if (f.hold < first || f.hold > last || !f.measured) {
            continue;
        }
        dMin = std::min(dMin, f.distance);
        dMax = std::max(dMax, f.distance);
        hMin = std::min(hMin, f.height);
        hMax = std::max(hMax, f.height);
        aMin = std::min(aMin, f.airFrames);
        aMax = std::max(aMax, f.airFrames);
    }
    if (dMax < dMin) {
        std::printf("  %-28s holds %2d-%2d: not measured\n", what, first, last);
        return;
    }
    std::printf("  %-28s holds %2d-%2d: distance %5.2f-%5.2f, height %4.2f-%4.2f, air %2d-%2d frames\n", what,
                first, last, dMin, dMax, hMin, hMax, aMin, aMax);
}

} // namespace

void PrintEnvelope(const JumpEnvelope& e) {
    std::printf("The runner's jumps at a frame time of 1/60 s (run speed 4.7 units/s, 0.078 units a frame).\n"
                "distance: units along x from the take-off until it is down again at the take-off's height;\n"
                "height: the highest point over the take-off; air: frames in between.\n"
                "Off a wall: pressed as the slide begins, the jump at the release (away from the wall).\n\n");
    std::printf("hold | flat ground: dist height  air | off a wall:  dist height  air | boosted:     dist "
                "height  air\n");
    for (std::size_t i = 0; i < e.flat.size(); ++i) {
        std::printf("%4d", e.flat[i].hold);
        PrintFigures(e.flat[i]);
        PrintFigures(e.wall[i]);
        PrintFigures(e.boosted[i]);
        std::printf("\n");
    }
    const int longest = e.flat.empty() ? 0 : e.flat.back().hold;
    std::printf("\nWhat a player does at will: a tap (1-%d frames) and a hold (%d-%d frames).\n",
                JumpLab::kTapFrames, JumpLab::kHoldFrames, longest);
    const struct {
        const char* name;
        const std::vector<JumpFigures>& jumps;
    } kinds[] = {{"flat ground", e.flat}, {"off a wall", e.wall}, {"boosted", e.boosted}};
    for (const auto& kind : kinds) {
        PrintRange((std::string(kind.name) + ", tap").c_str(), kind.jumps, 1, JumpLab::kTapFrames);
        PrintRange((std::string(kind.name) + ", hold").c_str(), kind.jumps, JumpLab::kHoldFrames, longest);
    }
}

} // namespace solver
