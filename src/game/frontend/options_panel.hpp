#pragma once
// The main menu's options: the sound switch, full screen or a window, and the language (the system's,
// English or Turkish). Each press saves its choice at once. Full screen changes at once, and the label shows
// the window as it is (after F11 too); the language is
// chosen when the game starts, so a new one shows from the next start, as the panel says. While the
// panel is open the main menu's own sound switch is hidden, and shown again (with the setting as it now
// is) when the panel closes.

#include "engine/core/behaviour.hpp"

namespace engine {
class UiText;
}

namespace game {

class AudioManager;

class OptionsPanel : public engine::BehaviourOf<OptionsPanel> {
public:
    // --- Set by the scene content ---
    engine::SceneObject* menuSoundSwitch = nullptr;
    engine::UiText* fullScreenText = nullptr;
    engine::UiText* languageText = nullptr;

    void OnEnable() override;
    // F11 changes the window under the open panel, and a window may refuse full screen: the label follows.
    void Update() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

    // The main menu's options button.
    void Open();
    // The full-screen button.
    void SwitchFullScreen();
    // The language button: the next language.
    void NextLanguage();
    // The close button.
    void Close();

private:
    void ShowChoices();
    std::string Text(const char* key) const;

    AudioManager* audioManager = nullptr;
    bool shownFullScreen = false; // what the full-screen label says
};

} // namespace game
