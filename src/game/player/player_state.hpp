#pragma once

#include <cstdint>

namespace game {

// The runner's state.
enum class PlayerState : std::int32_t {
    Idle = 0,      // on the ground and touching a wall; also the initial state
    Run = 1,       // on the ground, running
    Jump = 2,      // rising after a jump from the ground
    Fall = 3,      // falling, no wall touched
    LeftWall = 4,  // falling while touching a wall on the left (wall slide)
    RightWall = 5, // falling while touching a wall on the right (wall slide)
    JumpOver = 6,  // met a small obstacle while on the ground
    Dead = 7,      // died; the death sequence runs
};

const char* ToString(PlayerState state);

} // namespace game
