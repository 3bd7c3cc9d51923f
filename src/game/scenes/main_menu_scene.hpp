#pragma once
// The main-menu scene ("MainMenuScene", build index 1): a "Canvas" holding the menus "MainMenu" and
// "LevelSelectionMenu", both inactive until the scene controller opens one of them after its fade.
// The menus themselves are built by main_menu_content and level_map_content.

namespace engine {
class World;
}

namespace game {

void BuildMainMenuScene(engine::World& world);

} // namespace game
