/*
 * Writes the runner's health into its label; Initialize must run before UpdateText, which uses the
 * level manager found there without checking it.
 */
#include "game/ui/health_ui.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/level/level_manager.hpp"
#include "game/ui/number_text.hpp"

namespace game {

void HealthUI::Initialize() {
    levelManager = world().FindObjectOfType<LevelManager>();
    UpdateText();
}

void HealthUI::UpdateText() {
    NumberText text("x");
    text.Append(levelManager->playerHealth);
    healthText->SetText(text.view());
}

} // namespace game
