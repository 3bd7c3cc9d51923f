/*
 * Passes the widget pointers through the clone map, so a copied loading screen refers to its own
 * widgets.
 */
#include "game/frontend/level_loader_ui.hpp"

#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"

namespace game {

void LevelLoaderUI::RemapReferences(const engine::CloneMap& map) {
    actTitle = map.Map(actTitle);
    levelTitle = map.Map(levelTitle);
    barRect = map.Map(barRect);
}

} // namespace game
