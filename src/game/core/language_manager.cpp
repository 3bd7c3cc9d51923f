#include "game/core/language_manager.hpp"

#include "engine/core/content.hpp"
#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text_position.hpp"
#include "engine/core/xml_document.hpp"

#include <optional>

namespace game {
namespace {

constexpr std::string_view kResourceName = "Language";

struct LanguageResource {
    std::string file;
    engine::XmlDocument document;
};

// Reads and parses the resource. A missing or malformed one gets one error line and yields nothing, so
// the table stays empty and the game goes on with empty labels.
bool LoadResource(LanguageResource& resource) {
    const std::optional<std::filesystem::path> path = engine::Content::FindText(kResourceName);
    if (!path) {
        std::string folders;
        for (const std::filesystem::path& root : engine::Content::Roots()) {
            folders += (folders.empty() ? "" : ", ") + root.string();
        }
        engine::Log::Error("language.xml: the language table was not found in the content folders (" +
                           folders + ")");
        return false;
    }
    resource.file = path->string();
    std::optional<std::string> text = engine::Content::ReadFile(*path);
    if (!text) {
        engine::Log::Error(resource.file + ": the language table could not be read");
        return false;
    }
    // The document keeps whitespace between nested elements: it is part of a string's text.
    engine::XmlParseError fault;
    if (!resource.document.Parse(std::move(*text), fault)) {
        engine::Log::Error(
            engine::ErrorAt(resource.file, resource.document.text(), fault.offset,
                            "the language table is not well-formed XML: " + fault.description));
        return false;
    }
    return true;
}

} // namespace

LanguageManager::LanguageManager() {
    const std::string systemLanguage = engine::Device::SystemLanguage();
    SetLanguage(systemLanguage == "Turkish" ? "Turkish" : "English");
}

void LanguageManager::SetLanguage(const std::string& language) {
    LanguageResource resource;
    const bool loaded = LoadResource(resource);
    Strings.clear();
    if (!loaded) {
        return;
    }

    const engine::XmlElement root = resource.document.root();
    if (root.children().empty()) {
        engine::Log::Error(engine::ErrorAt(resource.file, resource.document.text(), root.offset(),
                                           "the language table holds no language"));
    }
    const engine::XmlElement languageElement = root.child(language.c_str());
    if (!languageElement) {
        engine::Log::Info("The specified language does not exist: " + language);
        return;
    }

    // Comments and stray text between the strings carry no key: only elements are visited.
    for (const engine::XmlElement stringElement : languageElement.children()) {
        std::string key(stringElement.attribute("name"));
        if (!Strings.try_emplace(key, stringElement.innerText()).second) {
            engine::Log::Error(engine::ErrorAt(
                resource.file, resource.document.text(), stringElement.offset(),
                "the string \"" + key + "\" occurs again in " + language + "; the first one is kept"));
        }
    }
    // The run report shows which table the run had.
    engine::Log::Info("Language: " + language);
}

std::string LanguageManager::GetString(std::string_view name) const {
    if (auto it = Strings.find(name); it != Strings.end()) {
        return it->second;
    }
    engine::Log::Error("The specified string does not exist: " + std::string(name));
    return {};
}

} // namespace game
