#include "game/ui/game_over_ui.hpp"

#include "engine/ads/rewarded_ad.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_controller.hpp"
#include "game/level/level_manager.hpp"
#include "game/services/ad_manager.hpp"

#include <string>

namespace game {
namespace {
// The text under `key` in the player's language; empty before the game has made its language table.
std::string Localized(const char* key) {
    return GameController::languageManager ? GameController::languageManager->GetString(key) : std::string();
}
} // namespace

void GameOverUI::OnEnable() {
    adManager = world().FindObjectOfType<AdManager>();
    gameOverTitle->SetText(Localized("gameover"));
    continueButtonText->SetText(Localized("watchandcontinue"));
    backButtonText->SetText(Localized("back"));
    levelManager = world().FindObjectOfType<LevelManager>();
    continueButton->onClick.AddListener([this] { levelManager->ContinueToGame(); });
    returnButton->onClick.AddListener([this] { levelManager->ReturnToLevelSelectionMenuWithoutAds(); });
    // Taken once: a video that loads while the menu is open does not wake the button.
    const bool videoLoaded = adManager != nullptr && adManager->rewardBasedVideo != nullptr &&
                             adManager->rewardBasedVideo->IsLoaded();
    continueButton->interactable = videoLoaded;
}

void GameOverUI::OnDisable() {
    continueButton->onClick.RemoveAllListeners();
    returnButton->onClick.RemoveAllListeners();
}

void GameOverUI::RemapReferences(const engine::CloneMap& map) {
    continueButton = map.Map(continueButton);
    returnButton = map.Map(returnButton);
    gameOverTitle = map.Map(gameOverTitle);
    continueButtonText = map.Map(continueButtonText);
    backButtonText = map.Map(backButtonText);
}

} // namespace game
