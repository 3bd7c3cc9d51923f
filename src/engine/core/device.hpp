#pragma once
// Device queries: the system language (by its English name) and the gyroscope.

#include <string>
#include <string_view>

namespace engine {

class Device {
public:
    // The system language's English name ("English", "Turkish", "German", ...), or "Unknown" when the
    // platform cannot name it. An override (the --language option) wins over the environment's locale.
    static std::string SystemLanguage();
    static void SetLanguageOverride(std::string_view language);

    // A locale such as "tr_TR.UTF-8" or "de" named in English; "Unknown" for anything else.
    static std::string LanguageFromLocale(std::string_view locale);

    // Desktops have no gyroscope; a test can pretend there is one.
    static bool HasGyroscope();
    static void SetHasGyroscope(bool has);
    static bool GyroscopeEnabled();
    static void SetGyroscopeEnabled(bool enabled);
};

} // namespace engine
