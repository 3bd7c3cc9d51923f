/*
 * Turns button presses into PlayerOptions changes and builds both labels from what PlayerOptions
 * reports back, not from what was asked for. ShowChoices is the one place that writes the labels,
 * and it records the full-screen state that Update compares against. The button handlers use
 * audioManager unchecked, so Open or OnEnable has to run before them.
 */
#include "game/frontend/options_panel.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/game_controller.hpp"
#include "game/core/player_options.hpp"

#include <string>

namespace game {

void OptionsPanel::OnEnable() {
    audioManager = world().FindObjectOfType<AudioManager>();
    if (menuSoundSwitch != nullptr) {
        menuSoundSwitch->SetActive(false);
    }
    ShowChoices();
}

void OptionsPanel::Update() {
    // Compared with the state last shown, so the label text is rebuilt only on a change, not every
    // frame.
    if (PlayerOptions::FullScreen() != shownFullScreen) {
        ShowChoices();
    }
}

void OptionsPanel::OnDisable() {
    if (menuSoundSwitch != nullptr) {
        menuSoundSwitch->SetActive(true);
    }
}

void OptionsPanel::RemapReferences(const engine::CloneMap& map) {
    // Without this a cloned panel would keep pointing at the original's objects; audioManager is
    // left out because OnEnable looks it up again.
    menuSoundSwitch = map.Map(menuSoundSwitch);
    fullScreenText = map.Map(fullScreenText);
    languageText = map.Map(languageText);
}

void OptionsPanel::Open() {
    // The first press comes before the panel was ever enabled.
    if (audioManager == nullptr) {
        audioManager = world().FindObjectOfType<AudioManager>();
    }
    audioManager->ButtonClick();
    sceneObject().SetActive(true);
}

void OptionsPanel::SwitchFullScreen() {
    audioManager->ButtonClick();
    PlayerOptions::SetFullScreen(!PlayerOptions::FullScreen());
    ShowChoices();
}

void OptionsPanel::NextLanguage() {
    audioManager->ButtonClick();
    PlayerOptions::SetLanguage(PlayerOptions::Next(PlayerOptions::ChosenLanguage()));
    ShowChoices();
}

void OptionsPanel::Close() {
    audioManager->ButtonClick();
    sceneObject().SetActive(false);
}

std::string OptionsPanel::Text(const char* key) const {
    // With no language manager every text is empty, so a label reads just ": ".
    return GameController::languageManager ? GameController::languageManager->GetString(key) : std::string();
}

void OptionsPanel::ShowChoices() {
    shownFullScreen = PlayerOptions::FullScreen();
    fullScreenText->SetText(Text("fullscreen") + ": " + Text(shownFullScreen ? "on" : "off"));
    const PlayerOptions::Language language = PlayerOptions::ChosenLanguage();
    // Any value other than English or Turkish shows as the system language.
    const char* name = language == PlayerOptions::Language::English   ? "english"
                       : language == PlayerOptions::Language::Turkish ? "turkish"
                                                                      : "systemlanguage";
    languageText->SetText(Text("language") + ": " + Text(name));
}

} // namespace game
