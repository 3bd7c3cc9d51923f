#pragma once
// Removes its own scene object a set number of seconds (game time) after the object first runs.

#include "engine/core/behaviour.hpp"

namespace game {

class DestroyInTime : public engine::BehaviourOf<DestroyInTime> {
public:
    float destroyTime = 0.0f; // set in the scene

    void Start() override;
};

} // namespace game
