#pragma once
// The pause menu: its title and button labels in the player's language, a continue button that resumes
// the run, a retry button that plays the level again from its start and an exit button that leaves for
// the level-selection map. Wired each time the menu opens and unwired each time it closes, so an open
// menu has one listener per button however often it opened.

#include "engine/core/behaviour.hpp"

namespace engine {
class UiButton;
class UiText;
} // namespace engine

namespace game {

class LevelManager;

class PauseUI : public engine::BehaviourOf<PauseUI> {
public:
    engine::UiButton* continueButton = nullptr;
    engine::UiButton* exitButton = nullptr;
    engine::UiButton* retryButton = nullptr;
    engine::UiText* continueText = nullptr;
    engine::UiText* backText = nullptr;
    engine::UiText* retryText = nullptr;
    engine::UiText* titletext = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    LevelManager* levelManager = nullptr;
};

} // namespace game
