/*
 * Hands a text to pugixml and gives out its document element as a handle. The tree stays owned
 * here, so handles end with the document or with the next Parse, which replaces the tree.
 */
#include "engine/core/xml_document.hpp"

#include <pugixml.hpp>

namespace engine {

XmlDocument::XmlDocument() : document_(std::make_unique<pugi::xml_document>()) {}

XmlDocument::~XmlDocument() = default;

bool XmlDocument::Parse(std::string text, XmlParseError& error) {
    text_ = std::move(text);
    // load_buffer parses a copy of its own, so text_ stays as written and offsets can be looked up
    // in it.
    const pugi::xml_parse_result parsed =
        document_->load_buffer(text_.data(), text_.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) {
        error = {parsed.offset, parsed.description()};
        return false;
    }
    return true;
}

XmlElement XmlDocument::root() const {
    return XmlElement(document_->document_element().internal_object());
}

} // namespace engine
