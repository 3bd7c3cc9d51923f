#pragma once
// Device queries: the system language (by its English name), the gyroscope, and whether the game's window
// should fill the screen.

#include <string>
#include <string_view>

namespace engine {

class Device {
public:
    // The system language's English name ("English", "Turkish", "German", ...), or "Unknown" when the
    // platform cannot name it. An override (the --language option) wins over the environment's locale,
    // which is read as desktop programs read it for their messages: the first entry of the colon list in
    // LANGUAGE that names a language, else the first of LC_ALL, LC_MESSAGES and LANG that is set. The
    // locales "C" and "POSIX" are English.
    static std::string SystemLanguage();
    // An empty name removes the override. A name that LanguageFromName cannot read is kept (the system
    // language is then "Unknown") and gets one information line saying so.
    static void SetLanguageOverride(std::string_view language);

    // A locale such as "tr_TR.UTF-8", "de" or "C" named in English; "Unknown" for anything else.
    static std::string LanguageFromLocale(std::string_view locale);
    // A language given by its English name in any case ("turkish", "TURKISH"), by its two-letter code
    // ("tr") or as a locale ("tr_TR.UTF-8"), named in English; "Unknown" for anything else.
    static std::string LanguageFromName(std::string_view name);

    // Full screen or a window: a wish the game's window follows from its next frame (F11 flips it). A run
    // without a window keeps the wish and nothing else.
    static bool FullScreen();
    static void SetFullScreen(bool fullScreen);

    // Desktops have no gyroscope; a test can pretend there is one.
    static bool HasGyroscope();
    static void SetHasGyroscope(bool has);
    static bool GyroscopeEnabled();
    static void SetGyroscopeEnabled(bool enabled);
};

} // namespace engine
