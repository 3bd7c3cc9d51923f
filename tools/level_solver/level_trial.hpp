#pragma once
// One headless run of a level from its start, on the game's own scenes and logic, with the touches of a
// plan, stopped at the first thing that ends the run: the finish, a death, a runner that stops getting on,
// or a frame limit. The solver's only way to see the game: every trial builds a new world and plays the
// plan from the first frame (the world holds suspended timed routines and objects that point at one
// another, which cannot be copied, while a fixed frame time makes a replay exact).

#include "engine/core/math.hpp"
#include "engine/input/touch_plan.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace solver {

// How a run ended.
enum class TrialEnd {
    Finished, // past x = 229, the level-complete screen up
    Died,     // fell out or met a deadly enemy: the first health point lost
    Stuck,    // no headway for a while (held at a wall, ...)
    Cut,      // the frame limit asked for was reached first
};

struct TrialOutcome {
    TrialEnd end = TrialEnd::Cut;
    int frames = 0;            // frames run, counted from the program's first frame
    int endFrame = 0;          // the frame of the finish, the death, or the last headway
    float x = 0.0f;            // the runner's x at endFrame
    float bestX = 0.0f;        // the furthest x reached
    float bestY = -1e9f;       // the highest y reached
    int coins = 0;             // coins of the level taken so far (boxes count one, machines' coins each)
    int totalCoins = 0;        // the level's total
    int stars = 0;             // stars of a finish
    int lastGroundedFrame = 0; // the last frame the runner stood on something before the end
    // Frames in which the runner slid down a wall: a touch ending in the next one jumps off it.
    std::vector<int> wallSlideFrames;
    std::vector<float>
        path; // the runner's x in each frame from the level's first (path[0]: frame firstLevelFrame)
    int firstLevelFrame = 0;             // the first frame with the level built
    std::vector<float> pathY;            // the runner's y in the same frames
    std::vector<int> coinPath;           // coins taken by each of the same frames
    std::vector<char> groundedPath;      // whether the runner stood on something in the same frames
    std::vector<std::uint8_t> statePath; // the runner's state (a game::PlayerState) in the same frames
    // Coins still lying there when the run ended (x, y).
    std::vector<engine::Vector2> coinsLeft;
    // Those coins and every surprise box and coin machine (whether one is spent does not show from
    // outside): the places worth another try.
    std::vector<engine::Vector2> pickupsLeft;
    // The runner's x in `frame`, or the nearest frame recorded.
    float XAt(int frame) const;
    // Coins taken by `frame` (by the end when it comes later).
    int CoinsAt(int frame) const;
    // The highest y reached from `frame` on (a climb counts against the recent heights, not the level's).
    float BestYFrom(int frame) const;
    // The last frame in which the runner moved (a hundredth of a unit or more) from the frame before.
    int LastMoveFrame() const;
    bool joined = false; // ended early on coming back onto a reference run's way (TrialJoin)
    bool finished() const { return end == TrialEnd::Finished; }
};

// A run that may end early: once, at or after `fromFrame`, the runner stands on the ground where the
// reference run stood in the same frame, it goes on as the reference did (the runner's way on from there
// does not depend on how it got there), and it ends as the reference ended.
struct TrialJoin {
    const TrialOutcome* reference = nullptr;
    int fromFrame = 0;
};

class LevelTrial {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // Frames the runner may go without getting further right or higher than before (a tenth of a unit)
    // before the run counts as stuck.
    static constexpr int kStuckFrames = 150;

    // `contentDir` holds the shipped content; `scene` is a level scene name ("Level12"). Files under
    // `overlayDir`, when given, are found before the shipped ones (a test's own level file).
    LevelTrial(std::filesystem::path contentDir, std::string scene, std::filesystem::path overlayDir = {});

    // Plays `plan` from the start until the run ends or `frameLimit` frames have run.
    TrialOutcome Run(const engine::TouchPlan& plan, int frameLimit = 6000, TrialJoin join = {}) const;
    // Frames simulated by every Run so far (the bench's speed).
    long long framesSimulated() const { return framesSimulated_; }

    const std::string& scene() const { return scene_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }

private:
    std::filesystem::path contentDir_;
    std::string scene_;
    std::filesystem::path overlayDir_;
    mutable long long framesSimulated_ = 0;
};

} // namespace solver
