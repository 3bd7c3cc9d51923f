/*
 * Gives each runner state its fixed text name, which the run report prints.
 */
#include "game/player/player_state.hpp"

namespace game {

const char* ToString(PlayerState state) {
    switch (state) {
    case PlayerState::Idle:
        return "Idle";
    case PlayerState::Run:
        return "Run";
    case PlayerState::Jump:
        return "Jump";
    case PlayerState::Fall:
        return "Fall";
    case PlayerState::LeftWall:
        return "LeftWall";
    case PlayerState::RightWall:
        return "RightWall";
    case PlayerState::JumpOver:
        return "JumpOver";
    case PlayerState::Dead:
        return "Dead";
    }
    // Reached only by a value that matches no enumerator, such as 8 cast to PlayerState.
    return "?";
}

} // namespace game
