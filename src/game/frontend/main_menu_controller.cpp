#include "game/frontend/main_menu_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/ui_button.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/game_controller.hpp"
#include "game/frontend/scene_controller.hpp"

namespace game {

void MainMenuController::OnEnable() {
    firstTimeLaunch = engine::PreferenceStore::Instance().GetInt(GameController::LevelUnlockedKey(1, 1)) <= 0;
    if (levelManager == nullptr) {
        levelManager = world().FindObjectOfType<SceneController>();
        audioManager = world().FindObjectOfType<AudioManager>();
    }
    // Until this first call the audio manager keeps the game silent.
    audioManager->SoundOnOff(GameController::sound);
    playButton->interactable = true;
    menuDisabler->SetActive(false);
    audioManager->PlayPopUpEffect();
}

void MainMenuController::PlayButtonClicked() {
    // Further clicks, and those on the menu's other buttons, do nothing until the menu is shown again.
    playButton->interactable = false;
    menuDisabler->SetActive(true);
    audioManager->ButtonClick();
    StartRoutine(PlayButton());
}

engine::Routine MainMenuController::PlayButton() {
    co_await engine::WaitForSeconds(0.45f);
    if (firstTimeLaunch) {
        engine::Log::Info("First Time Launch");
        levelManager->LoadSceneSingle("TutorialScene", false);
    } else {
        levelSelectionMenu->SetActive(true);
        mainMenuObject->SetActive(false);
    }
}

} // namespace game
