#pragma once
// The game's language table: every text shown on screen, looked up by key in the player's language.

#include <map>
#include <string>
#include <string_view>

namespace game {

// Loads the strings of one language from the "Language" text resource. One table exists per process; the
// game controller creates it at start-up and keeps it in GameController::languageManager.
class LanguageManager {
public:
    // Chooses the language from the device's system language: Turkish for a Turkish device, English for
    // every other one, also when the platform cannot name the language.
    LanguageManager();
    LanguageManager(const LanguageManager&) = delete;
    LanguageManager& operator=(const LanguageManager&) = delete;

    // Replaces the table with the strings of the language element named `language`.
    void SetLanguage(const std::string& language);
    // The text under `name`, or the empty text (and an error line) when there is none.
    std::string GetString(std::string_view name) const;

private:
    // Key to text, for the chosen language only; keys compare case-sensitively.
    std::map<std::string, std::string, std::less<>> Strings;
};

} // namespace game
