#pragma once
// The runner's jumps measured on the game's own logic: for every hold length, how far a jump carries, how
// high it goes and how long it is in the air, from flat ground, off a wall and as the boosted jump over a
// small obstacle. Levels are sized from these figures: a gap, a ledge or a critter asks for a tap (any
// hold up to kTapFrames) or a hold (from kHoldFrames on), and must leave room for the whole range of it.
//
// The figures come from the jump lab (jump_lab/levels/Level11.tmx, written by jump_lab.py): flat ground at
// height 3, a small obstacle at x 70 and a tall wall at x 130.

#include "level_trial.hpp"

#include <filesystem>
#include <vector>

namespace solver {

// One jump: the touch held `hold` frames.
struct JumpFigures {
    int hold = 0;
    bool measured = false; // false when the jump could not be made (the slide ended before the release)
    float distance = 0.0f; // units along x from the take-off to coming back down to its height
    float height = 0.0f;   // the highest point over the take-off
    int airFrames = 0;     // frames from the take-off to coming back down to its height
};

struct JumpEnvelope {
    std::vector<JumpFigures> flat; // a touch pressed while running on flat ground
    std::vector<JumpFigures>
        wall; // pressed as the runner begins to slide down a wall, the jump at the release
    std::vector<JumpFigures> boosted; // pressed on the first frame after meeting a small obstacle
};

class JumpLab {
public:
    static constexpr int kTapFrames = 8;   // a tap: any hold from 1 to this
    static constexpr int kHoldFrames = 15; // a hold: any hold from this on
    static constexpr int kLongestHold = 40;

    // `contentDir`: the shipped content; the lab level is found under `labDir` (the folder holding levels/).
    JumpLab(const std::filesystem::path& contentDir, const std::filesystem::path& labDir);

    JumpEnvelope Measure(int longestHold = kLongestHold) const;

private:
    JumpFigures Flat(int hold) const;
    JumpFigures Wall(int hold) const;
    JumpFigures Boosted(int hold) const;
    // The figures of a jump taken off at frame `takeOff` (its last frame at the take-off's height or on the
    // ground), until the runner comes back down to that height or lands.
    static JumpFigures Flight(const TrialOutcome& o, int takeOff, int hold);
    // Frame of the first record from `from` on for which `pick` holds; 0 when none.
    template <typename Pick> static int FirstFrame(const TrialOutcome& o, int from, Pick pick);

    LevelTrial lab_;
    int flatPress_ = 0;     // a frame running on flat ground before the obstacle
    int obstacleFrame_ = 0; // the first frame in JumpOver at the obstacle
    int wallApproach_ = 0;  // the press of the jump that meets the wall highest
    int slideStart_ = 0;    // the first frame of that jump's slide down the wall
};

// Prints the envelope: a row per hold, then the range of a tap and of a hold for each kind of jump.
void PrintEnvelope(const JumpEnvelope& envelope);

} // namespace solver
