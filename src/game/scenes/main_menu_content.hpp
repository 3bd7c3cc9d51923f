#pragma once
// The main menu of "MainMenuScene": the title over the menu backdrop, the runner on the hills, the play
// button and the sound switch, under the scene's "Canvas" as "MainMenu" (inactive until the scene
// controller opens it).

#include "engine/core/math.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class MainMenuController;
class SoundSwitch;

// Builds "MainMenu" under `canvas`; the caller links its controller to the level-selection map.
MainMenuController& BuildMainMenu(engine::SceneObject& canvas);

// The round sound switch, `position` from the top-right corner of `parent`.
SoundSwitch& AddSoundSwitch(engine::SceneObject& parent, engine::Vector2 position);

} // namespace game
