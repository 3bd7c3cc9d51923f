#pragma once
// Turns text into pixels with SDL_ttf and the DejaVu Sans fonts (see FontLocator). A font is
// opened per size and weight and kept while it is used; a label whose size is animated asks for a new
// size every frame, so only the kFontsKept most recently used stay open (each holds its glyph cache and
// shaping tables). Painters call it only when a label's text or look changes.

#include "engine/render/text_block.hpp"

#include <string_view>

struct SDL_Surface;

namespace engine {

struct TextLook {
    int pixelSize = 32;
    bool bold = false;
    int outline = 0;   // pixels of outline around the letters; 0: none (see Outline)
    int wrapWidth = 0; // pixels; 0: break lines only at line breaks
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool operator==(const TextLook&) const = default;
};

class TextRasterizer {
public:
    static constexpr int kFontsKept = 12;
    // White letters on transparent pixels, to be tinted; null (with one error line, once) when no font
    // can be opened. The caller frees the surface.
    static SDL_Surface* Render(std::string_view utf8, const TextLook& look);
    // The outline of rendered letters: their shape grown by `width` pixels on every side, in a picture
    // `width` larger on each side (so it goes `width` up and left of the letters). The caller frees it.
    static SDL_Surface* Outline(SDL_Surface* letters, int width);
    // Fonts open now.
    static int FontsOpen();
};

} // namespace engine
