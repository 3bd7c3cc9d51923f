/*
 * Works out the system language's English name and holds a few device flags. SystemLanguage asks
 * the override first, then the environment, and both lead to one table of codes and names through
 * LanguageFromName or LanguageFromLocale. The override and the flags share one process-wide state
 * without a lock, so a setter must not run while another thread uses it.
 */
#include "engine/core/device.hpp"

#include "engine/core/log.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

// Doubles as the signal for no match: callers compare against it, so it must differ from the names
// in kLanguages.
constexpr std::string_view kUnknown = "Unknown";

struct DeviceState {
    std::string languageOverride;
    bool hasGyroscope = false;
    bool gyroscopeEnabled = false;
    bool fullScreen = false;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// Codes are compared whole, so a locale with a three-letter code finds nothing. Two codes may
// share a name: nb and no both give Norwegian.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"ar", "Arabic"},     {"bg", "Bulgarian"}, {"ca", "Catalan"},  {"cs", "Czech"},     {"da", "Danish"},
    {"de", "German"},     {"el", "Greek"},     {"en", "English"},  {"es", "Spanish"},   {"et", "Estonian"},
    {"fi", "Finnish"},    {"fr", "French"},    {"he", "Hebrew"},   {"hu", "Hungarian"}, {"id", "Indonesian"},
    {"is", "Icelandic"},  {"it", "Italian"},   {"ja", "Japanese"}, {"ko", "Korean"},    {"lt", "Lithuanian"},
    {"lv", "Latvian"},    {"nb", "Norwegian"}, {"nl", "Dutch"},    {"no", "Norwegian"}, {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},  {"sk", "Slovak"},    {"sl", "Slovenian"},
    {"sv", "Swedish"},    {"th", "Thai"},      {"tr", "Turkish"},  {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
    {"zh", "Chinese"},
};

bool SameLetters(std::string_view a, std::string_view b) {
    // Passing both ends makes texts of different lengths unequal, so en does not match a longer
    // word that begins with it.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset, so the lookup goes on to the next one.
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// LANGUAGE is a list of preferences ("tr:en_GB:en"); an entry that names no language (an empty one, a
// typo) is passed over.
std::string FirstUsableLanguage(std::string_view list) {
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        // Without a colon, substr takes the rest of the list. For xx::tr_TR:en, xx and the empty
        // entry give Unknown, then tr_TR gives Turkish and en is not reached.
        const std::string language = Device::LanguageFromLocale(list.substr(0, colon));
        if (language != kUnknown) {
            return language;
        }
        list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
    }
    return std::string(kUnknown);
}

} // namespace

std::string Device::LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]: only the language part counts.
    const std::size_t end = std::min(locale.find_first_of("_-.@"), locale.size());
    // tr_TR.UTF-8 is cut at index 2 to tr; C.UTF-8 becomes C, which the next test takes as
    // English.
    const std::string_view code = locale.substr(0, end);
    if (code == "C" || code == "POSIX") {
        return "English";
    }
    for (const auto& [iso, english] : kLanguages) {
        if (SameLetters(code, iso)) {
            return std::string(english);
        }
    }
    return std::string(kUnknown);
}

std::string Device::LanguageFromName(std::string_view name) {
    // TURKISH matches here and returns in the table's spelling; pt_BR matches no name and is read
    // as a locale below.
    for (const auto& language : kLanguages) {
        if (SameLetters(name, language.second)) {
            return std::string(language.second);
        }
    }
    return LanguageFromLocale(name);
}

std::string Device::SystemLanguage() {
    const DeviceState& s = State();
    if (!s.languageOverride.empty()) {
        // An override that cannot be read ends here as Unknown and does not fall back to the
        // environment.
        return LanguageFromName(s.languageOverride);
    }
    if (const char* list = Variable("LANGUAGE")) {
        if (std::string language = FirstUsableLanguage(list); language != kUnknown) {
            return language;
        }
    }
    // The usual precedence of the POSIX locale variables for messages: the first one set decides.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = Variable(variable)) {
            // With LC_ALL=xx and LANG=de the answer is Unknown: a set variable is final even when
            // its language is not in the table.
            return LanguageFromLocale(value);
        }
    }
    return std::string(kUnknown);
}

void Device::SetLanguageOverride(std::string_view language) {
    State().languageOverride = std::string(language);
    if (!language.empty() && LanguageFromName(language) == kUnknown) {
        Log::Info("The language '" + std::string(language) +
                  "' is not known (give an English name such as Turkish, or a code such as tr): the system "
                  "language is taken as unknown");
    }
}
bool Device::FullScreen() {
    return State().fullScreen;
}
void Device::SetFullScreen(bool fullScreen) {
    State().fullScreen = fullScreen;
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
