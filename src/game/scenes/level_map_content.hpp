#pragma once
// The level-selection map of "MainMenuScene", under its "Canvas" as "LevelSelectionMenu" (inactive until
// opened): the title ribbon, four season cards of four level buttons each ("Level11" ... "Level44",
// with their padlocks, stars, number labels and the marker), the dotted paths between them, the tutorial
// and back buttons, the sound switch and the input blocker laid over it all during a transition.

namespace engine {
class SceneObject;
}

namespace game {

class LevelSelection;

// Builds "LevelSelectionMenu" under `canvas`; the caller links it to the main menu.
LevelSelection& BuildLevelMap(engine::SceneObject& canvas);

} // namespace game
