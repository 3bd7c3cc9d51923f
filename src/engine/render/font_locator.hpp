#pragma once
// Where the DejaVu Sans font files are: on the desktop the system's fonts, found through fontconfig; in a
// browser page the copy the page ships in its content (the web build's own font_locator.cpp).

#include <string>

namespace engine {

class FontLocator {
public:
    // The file of the regular or bold face; empty when none is found.
    static std::string Find(bool bold);
    // Names what is missing when Find found nothing, for the error line.
    static const char* WhatIsMissing();
};

} // namespace engine
