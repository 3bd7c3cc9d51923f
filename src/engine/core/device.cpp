#include "engine/core/device.hpp"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

struct DeviceState {
    std::string languageOverride;
    bool hasGyroscope = false;
    bool gyroscopeEnabled = false;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

constexpr std::pair<const char*, const char*> kLanguages[] = {
    {"ar", "Arabic"},     {"bg", "Bulgarian"}, {"ca", "Catalan"},  {"cs", "Czech"},     {"da", "Danish"},
    {"de", "German"},     {"el", "Greek"},     {"en", "English"},  {"es", "Spanish"},   {"et", "Estonian"},
    {"fi", "Finnish"},    {"fr", "French"},    {"he", "Hebrew"},   {"hu", "Hungarian"}, {"id", "Indonesian"},
    {"is", "Icelandic"},  {"it", "Italian"},   {"ja", "Japanese"}, {"ko", "Korean"},    {"lt", "Lithuanian"},
    {"lv", "Latvian"},    {"nb", "Norwegian"}, {"nl", "Dutch"},    {"no", "Norwegian"}, {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},  {"sk", "Slovak"},    {"sl", "Slovenian"},
    {"sv", "Swedish"},    {"th", "Thai"},      {"tr", "Turkish"},  {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
    {"zh", "Chinese"},
};

} // namespace

std::string Device::LanguageFromLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            break;
        }
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const auto& [iso, english] : kLanguages) {
        if (code == iso) {
            return english;
        }
    }
    return "Unknown";
}

std::string Device::SystemLanguage() {
    const DeviceState& s = State();
    if (!s.languageOverride.empty()) {
        return s.languageOverride;
    }
    // The usual precedence of the POSIX locale variables for messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return LanguageFromLocale(value);
        }
    }
    return "Unknown";
}

void Device::SetLanguageOverride(std::string_view language) {
    State().languageOverride = std::string(language);
}
bool Device::HasGyroscope() {
    return State().hasGyroscope;
}
void Device::SetHasGyroscope(bool has) {
    State().hasGyroscope = has;
}
bool Device::GyroscopeEnabled() {
    return State().gyroscopeEnabled;
}
void Device::SetGyroscopeEnabled(bool enabled) {
    State().gyroscopeEnabled = enabled;
}

} // namespace engine
