#pragma once
// Starts a level: half a second after the scene begins it sets up the runner and the follow camera, half
// a second later the act's music starts.

#include "engine/core/behaviour.hpp"

namespace game {

class LevelStarter : public engine::BehaviourOf<LevelStarter> {
public:
    void Start() override;

private:
    engine::Routine StartLevel();
};

} // namespace game
