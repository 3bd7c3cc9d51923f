#include "game/ui/pause_ui.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_controller.hpp"
#include "game/level/level_manager.hpp"

namespace game {

void PauseUI::OnEnable() {
    const LanguageManager& language = *GameController::languageManager;
    titletext->SetText(language.GetString("paused"));
    continueText->SetText(language.GetString("continue"));
    backText->SetText(language.GetString("back"));
    levelManager = world().FindObjectOfType<LevelManager>();
    continueButton->onClick.AddListener([this] { levelManager->ContinueFromPauseMenu(); });
    exitButton->onClick.AddListener([this] { levelManager->ReturnToLevelSelectionMenuWithoutAds(); });
}

void PauseUI::OnDisable() {
    continueButton->onClick.RemoveAllListeners();
    exitButton->onClick.RemoveAllListeners();
}

void PauseUI::RemapReferences(const engine::CloneMap& map) {
    continueButton = map.Map(continueButton);
    exitButton = map.Map(exitButton);
    continueText = map.Map(continueText);
    backText = map.Map(backText);
    titletext = map.Map(titletext);
}

} // namespace game
