/*
 * Reads an element by wrapping the stored node pointer in a pugixml node for the length of each
 * call. A null pointer makes a null node, whose name, attributes and children pugixml reports as
 * empty, so lookups can be chained without a check between them.
 */
#include "engine/core/xml_element.hpp"

#include <pugixml.hpp>

namespace engine {
namespace {

void AppendInnerText(pugi::xml_node node, std::string& text) {
    for (pugi::xml_node child : node.children()) {
        // Comments and processing instructions match neither test: `a<!-- x --><b>c</b>` gives
        // "ac".
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        } else if (child.type() == pugi::node_element) {
            AppendInnerText(child, text);
        }
    }
}

} // namespace

std::string_view XmlElement::name() const {
    return pugi::xml_node(node_).name();
}

std::string_view XmlElement::attribute(const char* name) const {
    return pugi::xml_node(node_).attribute(name).value();
}

XmlElement XmlElement::child(const char* name) const {
    return XmlElement(pugi::xml_node(node_).child(name).internal_object());
}

std::vector<XmlElement> XmlElement::children() const {
    std::vector<XmlElement> elements;
    for (pugi::xml_node child : pugi::xml_node(node_).children()) {
        if (child.type() == pugi::node_element) {
            elements.push_back(XmlElement(child.internal_object()));
        }
    }
    return elements;
}

std::string XmlElement::innerText() const {
    std::string text;
    AppendInnerText(pugi::xml_node(node_), text);
    return text;
}

std::ptrdiff_t XmlElement::offset() const {
    // For the empty handle pugixml answers -1, which cannot be taken for a place in the text.
    return pugi::xml_node(node_).offset_debug();
}

} // namespace engine
