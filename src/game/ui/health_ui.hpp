#pragma once
// The health label of the heads-up display: "x" and the runner's health (x2, x1, x0).

#include "engine/core/behaviour.hpp"

namespace engine {
class UiText;
}

namespace game {

class LevelManager;

class HealthUI : public engine::BehaviourOf<HealthUI> {
public:
    engine::UiText* healthText = nullptr;

    // Level start: finds the level manager and shows its health.
    void Initialize();
    // After each change of health.
    void UpdateText();

private:
    LevelManager* levelManager = nullptr;
};

} // namespace game
