#pragma once
// The game-over menu: its title and labels in the player's language, a continue button that offers a
// rewarded video for a continue with full health, and a back button that leaves for the level-selection
// map. The continue button can be pressed exactly when a video was loaded as the menu opened. Wired each
// time the menu opens, unwired each time it closes.

#include "engine/core/behaviour.hpp"

namespace engine {
class UiButton;
class UiText;
} // namespace engine

namespace game {

class AdManager;
class LevelManager;

class GameOverUI : public engine::BehaviourOf<GameOverUI> {
public:
    engine::UiButton* continueButton = nullptr;
    engine::UiButton* returnButton = nullptr;
    engine::UiText* gameOverTitle = nullptr;
    engine::UiText* continueButtonText = nullptr;
    engine::UiText* backButtonText = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    LevelManager* levelManager = nullptr;
    AdManager* adManager = nullptr;
};

} // namespace game
