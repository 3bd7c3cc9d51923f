// The web build's FontLocator: a page has no system fonts to search, so it ships DejaVu Sans in its
// content folder (fonts/).
#include "engine/render/font_locator.hpp"

#include "engine/core/content.hpp"

namespace engine {

std::string FontLocator::Find(bool bold) {
    const auto file = Content::Find(bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf");
    return file ? file->string() : std::string();
}

const char* FontLocator::WhatIsMissing() {
    return "the DejaVu Sans font (fonts/DejaVuSans.ttf) is not in the page's content";
}

} // namespace engine
