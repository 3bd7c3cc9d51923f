#pragma once
// A read-only XML document: the XML document reader of content files such as the language table.

#include "engine/core/xml_element.hpp"

#include <cstddef>
#include <memory>
#include <string>

namespace pugi {
class xml_document;
}

namespace engine {

// Why a text is not well-formed XML, and where.
struct XmlParseError {
    std::ptrdiff_t offset = 0;
    std::string description;
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Reads `text`, which the document keeps for error lines. All character data is kept, also the
    // whitespace between nested elements: in a text it belongs to what is written. Returns false, with
    // `error` filled in, when the text is not well-formed XML.
    bool Parse(std::string text, XmlParseError& error);

    const std::string& text() const { return text_; }
    // The document element; empty before a successful Parse.
    XmlElement root() const;

private:
    std::string text_;
    std::unique_ptr<pugi::xml_document> document_;
};

} // namespace engine
