/*
 * Copies the level's coin count into the label only when called, so Initialize must come first to
 * find the level manager.
 */
#include "game/ui/coin_ui.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/level/level_manager.hpp"
#include "game/ui/number_text.hpp"

namespace game {

void CoinUI::Initialize() {
    levelManager = world().FindObjectOfType<LevelManager>();
    UpdateCoinUI();
}

void CoinUI::UpdateCoinUI() {
    NumberText text;
    text.Append(levelManager->levelCoins);
    coinText->SetText(text.view());
}

} // namespace game
