#pragma once
// Sits on a visible object at the end of a level: each time it comes into view it fades the level music
// out and, a second later, plays the level-end sound.

#include "engine/core/behaviour.hpp"

namespace game {

class LevelEndAnouncer : public engine::BehaviourOf<LevelEndAnouncer> {
public:
    void OnBecameVisible() override;

private:
    engine::Routine Announce();
};

} // namespace game
