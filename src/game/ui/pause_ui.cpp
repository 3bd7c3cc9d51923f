/*
 * Fills the labels and connects the three buttons to the level manager on each enable, and
 * disconnects them on disable. The listeners capture this and read levelManager when pressed, so
 * they act on the manager found by the latest OnEnable.
 */
#include "game/ui/pause_ui.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_controller.hpp"
#include "game/level/level_manager.hpp"

#include <string>

namespace game {
namespace {
// The text under `key` in the player's language; empty before the game has made its language table.
std::string Localized(const char* key) {
    return GameController::languageManager ? GameController::languageManager->GetString(key) : std::string();
}
} // namespace

void PauseUI::OnEnable() {
    titletext->SetText(Localized("paused"));
    continueText->SetText(Localized("continue"));
    backText->SetText(Localized("back"));
    retryText->SetText(Localized("retry"));
    levelManager = world().FindObjectOfType<LevelManager>();
    continueButton->onClick.AddListener([this] { levelManager->ContinueFromPauseMenu(); });
    exitButton->onClick.AddListener([this] { levelManager->ReturnToLevelSelectionMenuWithoutAds(); });
    retryButton->onClick.AddListener([this] { levelManager->RetryLevel(); });
}

// Clears every listener on these buttons, so one added by other code would go too.
void PauseUI::OnDisable() {
    continueButton->onClick.RemoveAllListeners();
    exitButton->onClick.RemoveAllListeners();
    retryButton->onClick.RemoveAllListeners();
}

// levelManager is left out because OnEnable looks it up afresh in the world.
void PauseUI::RemapReferences(const engine::CloneMap& map) {
    continueButton = map.Map(continueButton);
    exitButton = map.Map(exitButton);
    retryButton = map.Map(retryButton);
    continueText = map.Map(continueText);
    backText = map.Map(backText);
    retryText = map.Map(retryText);
    titletext = map.Map(titletext);
}

} // namespace game
