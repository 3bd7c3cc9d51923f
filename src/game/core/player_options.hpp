#pragma once
// The desktop options kept beside the saved settings, each under a key of its own: "options_fullscreen"
// (0 a window, 1 full screen) and "options_language" (0 the system's language, 1 English, 2 Turkish).
// Absent keys read as 0, so a player who never opened the options keeps the game as it was. They are
// applied once at start-up; the language given on the command line wins for that run.
//
// Full screen is one setting however it is changed: the options' button and F11 (which the engine
// answers) both change the window, and the saved key follows the window as it really is, so a full
// screen the window refused is saved, and shown, as off.

#include <cstdint>
#include <string>

namespace game {

class PlayerOptions {
public:
    enum class Language : std::int32_t {
        System = 0,  // the system's language, as the game has always picked it
        English = 1, // English whatever the system
        Turkish = 2, // Turkish whatever the system
    };
    static constexpr const char* kFullScreenKey = "options_fullscreen";
    static constexpr const char* kLanguageKey = "options_language";

    // Whether the game's window is in full screen (or, without a window, would be).
    static bool FullScreen();
    // Asks the window for full screen or a window, and saves the choice.
    static void SetFullScreen(bool fullScreen);
    // Once a frame: saves the window's mode when F11 or a refusal of the window changed it.
    static void KeepFullScreenSaved();
    // A value out of range (edited by hand) reads as System.
    static Language ChosenLanguage();
    static void SetLanguage(Language language);
    // The next choice in the panel's order: System, English, Turkish, System, ...
    static Language Next(Language language);

    // At start-up, before the language table is made: the saved window mode, and the saved language
    // unless `languageGiven` (the --language option) chose one for this run.
    static void ApplyAtStart(bool languageGiven);
};

} // namespace game
