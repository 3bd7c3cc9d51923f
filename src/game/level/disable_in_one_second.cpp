/*
 * Runs the countdown as a routine; disabledObject must be set when the wait ends.
 */
#include "game/level/disable_in_one_second.hpp"

#include "engine/core/world.hpp"

namespace game {

void DisableInOneSecond::OnEnable() {
    StartRoutine(DisableInOne());
}

engine::Routine DisableInOneSecond::DisableInOne() {
    co_await engine::WaitForSeconds(2.0f);
    disabledObject->SetActive(false);
}

} // namespace game
