/*
 * Connects the pause button to the level manager, found anew at each enabling, and clears the
 * listeners on disabling so they do not pile up.
 */
#include "game/ui/top_bar_ui.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/ui_button.hpp"
#include "game/level/level_manager.hpp"

namespace game {

void TopBarUI::OnEnable() {
    levelManager = world().FindObjectOfType<LevelManager>();
    pauseButton->onClick.AddListener([this] { levelManager->PauseGame(); });
}

void TopBarUI::OnDisable() {
    pauseButton->onClick.RemoveAllListeners();
}

void TopBarUI::RemapReferences(const engine::CloneMap& map) {
    pauseButton = map.Map(pauseButton);
}

} // namespace game
