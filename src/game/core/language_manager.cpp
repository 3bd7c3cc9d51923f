#include "game/core/language_manager.hpp"

#include "engine/core/content.hpp"
#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text_position.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <iterator>
#include <optional>

namespace game {
namespace {

constexpr std::string_view kResourceName = "Language";

// The character data of `node` and all its descendants, without the markup.
void AppendInnerText(pugi::xml_node node, std::string& text) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        } else if (child.type() == pugi::node_element) {
            AppendInnerText(child, text);
        }
    }
}

struct LanguageResource {
    std::string file;
    std::string text;
    pugi::xml_document document;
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
    resource.text = std::move(*text);
    // Whitespace between nested elements is part of a string's text.
    const pugi::xml_parse_result parsed = resource.document.load_buffer(
        resource.text.data(), resource.text.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) {
        engine::Log::Error(engine::ErrorAt(resource.file, resource.text, parsed.offset,
                                           std::string("the language table is not well-formed XML: ") +
                                               parsed.description()));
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

    const pugi::xml_node languageElement = resource.document.document_element().child(language.c_str());
    if (!languageElement) {
        engine::Log::Info("The specified language does not exist: " + language);
        return;
    }

    for (pugi::xml_node stringElement : languageElement.children()) {
        // Comments and stray text between the strings carry no key.
        if (stringElement.type() != pugi::node_element) {
            continue;
        }
        std::string key = stringElement.attribute("name").value();
        std::string text;
        AppendInnerText(stringElement, text);
        if (!Strings.try_emplace(key, std::move(text)).second) {
            engine::Log::Error(engine::ErrorAt(resource.file, resource.text, stringElement.offset_debug(),
                                               "the string \"" + key + "\" occurs again in " + language +
                                                   "; the first one is kept"));
        }
    }
}

std::string LanguageManager::GetString(std::string_view name) const {
    if (auto it = Strings.find(name); it != Strings.end()) {
        return it->second;
    }
    engine::Log::Error("The specified string does not exist: " + std::string(name));
    return {};
}

} // namespace game
