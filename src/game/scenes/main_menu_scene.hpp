#pragma once
// The main-menu scene ("MainMenuScene", build index 1): a "Canvas" holding the menus "MainMenu" and
// "LevelSelectionMenu", both inactive until the scene controller opens one of them after its fade.
//
// For now both are simple stand-ins: the main menu's play button opens the level selection, which
// lists the sixteen levels by act and opens one behind the loading screen; a video button shows the
// rewarded video so that the ads can be tried.

namespace engine {
class World;
}

namespace game {

void BuildMainMenuScene(engine::World& world);

} // namespace game
