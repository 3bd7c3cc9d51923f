#pragma once
// Turns text into pixels with SDL_ttf and the DejaVu Sans fonts, found through fontconfig. Fonts are
// opened once per size, weight and outline. Painters call it only when a label's text or look changes.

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
    // White letters on transparent pixels, to be tinted; null (with one error line, once) when no font
    // can be opened. The caller frees the surface.
    static SDL_Surface* Render(std::string_view utf8, const TextLook& look);
    // The outline of rendered letters: their shape grown by `width` pixels on every side, in a picture
    // `width` larger on each side (so it goes `width` up and left of the letters). The caller frees it.
    static SDL_Surface* Outline(SDL_Surface* letters, int width);
};

} // namespace engine
