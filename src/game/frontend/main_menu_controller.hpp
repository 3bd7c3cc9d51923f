#pragma once
// The main menu's play button. Each time the menu is shown it applies the saved sound setting, enables
// the play button and works out whether this is a first launch (the first level still locked): a press
// then sends a first-time player to the tutorial and everyone else to the level-selection map, a moment
// later; until then the rest of the menu takes no taps.

#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class UiButton;
}

namespace game {

class AudioManager;
class SceneController;

class MainMenuController : public engine::BehaviourOf<MainMenuController> {
public:
    // --- Set by the scene content ---
    engine::SceneObject* levelSelectionMenu = nullptr;
    engine::SceneObject* mainMenuObject = nullptr;

    // True while the first level is still locked; worked out at every enabling.
    bool firstTimeLaunch = false;

    // --- Set by the scene content ---
    engine::UiButton* playButton = nullptr;
    // An input blocker over the whole menu, active from a press of play until the menu is shown again:
    // during play's wait no other button of the menu (the options, the sound switch) reacts.
    engine::SceneObject* menuDisabler = nullptr;

    void OnEnable() override;

    // The play button.
    void PlayButtonClicked();
    // Timed routine: the press's way on, a moment after the click.
    engine::Routine PlayButton();

private:
    // The scene controller, which loads the tutorial.
    SceneController* levelManager = nullptr;
    AudioManager* audioManager = nullptr;
};

} // namespace game
