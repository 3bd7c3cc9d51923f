#pragma once
// The bar shown during play: its pause button pauses the run. The button is wired each time the bar is
// enabled and unwired each time it is disabled.

#include "engine/core/behaviour.hpp"

namespace engine {
class UiButton;
}

namespace game {

class LevelManager;

class TopBarUI : public engine::BehaviourOf<TopBarUI> {
public:
    engine::UiButton* pauseButton = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    LevelManager* levelManager = nullptr;
};

} // namespace game
