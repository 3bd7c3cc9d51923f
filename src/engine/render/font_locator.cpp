/*
 * Asks fontconfig for the closest match to DejaVu Sans and returns its file path, or an empty
 * string when any step fails or the match belongs to another family.
 */
#include "engine/render/font_locator.hpp"

#include <fontconfig/fontconfig.h>

namespace engine {

std::string FontLocator::Find(bool bold) {
    std::string file;
    if (!FcInit()) {
        return file;
    }
    FcPattern* pattern =
        FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFontMatch gives the nearest installed font even when the one asked for is absent, so the
    // family name is checked too.
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        FcChar8* family = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(family)).find("DejaVu") != std::string::npos) {
            // Copied here because the path belongs to the match, destroyed just below.
            file = reinterpret_cast<const char*>(path);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

const char* FontLocator::WhatIsMissing() {
    return "the DejaVu Sans font was not found through fontconfig (package fonts-dejavu-core)";
}

} // namespace engine
