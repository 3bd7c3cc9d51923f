/*
 * Fills the label on the same object when enabled; with no label or no language table the text
 * stays unchanged.
 */
#include "game/scenes/localized_text.hpp"

#include "engine/ui/ui_text.hpp"
#include "game/core/game_controller.hpp"

namespace game {

void LocalizedText::OnEnable() {
    engine::UiText* label = sceneObject().GetBehaviour<engine::UiText>();
    if (label != nullptr && GameController::languageManager) {
        label->SetText(GameController::languageManager->GetString(key));
    }
}

} // namespace game
