#pragma once
// One element of an XmlDocument.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace engine {

// A plain handle to an element, valid while its document lives. The empty handle (no such element) tests
// false, and everything read from it is empty.
class XmlElement {
public:
    XmlElement() = default;

    explicit operator bool() const { return node_ != nullptr; }
    std::string_view name() const;
    // The value of the attribute, or the empty text when the element has none of that name.
    std::string_view attribute(const char* name) const;
    // The first child element of that name.
    XmlElement child(const char* name) const;
    // The child elements in document order; comments and text between them are left out.
    std::vector<XmlElement> children() const;
    // The character data of the element and all its descendants, without the markup.
    std::string innerText() const;
    // Where the element starts in the document's text, for error lines.
    std::ptrdiff_t offset() const;

private:
    friend class XmlDocument;
    explicit XmlElement(pugi::xml_node_struct* node) : node_(node) {}

    pugi::xml_node_struct* node_ = nullptr;
};

} // namespace engine
