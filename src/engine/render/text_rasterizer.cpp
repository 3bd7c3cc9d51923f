/*
 * Renders text to white surfaces through a small set of open fonts, and grows such surfaces into
 * outlines. Render starts SDL_ttf on its first call, then finds or opens the font for the size and
 * weight. It holds one mutex throughout, because another thread could otherwise close the font in
 * use or change its alignment. Outline uses none of that state and works on any surface Render
 * returned.
 */
#include "engine/render/text_rasterizer.hpp"

#include "engine/core/log.hpp"
#include "engine/render/font_locator.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace engine {
namespace {

struct Fonts {
    std::mutex mutex;
    bool initialised = false;
    bool failed = false;
    std::string files[2]; // regular, bold
    struct Open {
        TTF_Font* font = nullptr;
        std::uint64_t lastUsed = 0;
    };
    std::map<std::pair<int, bool>, Open> open; // by pixel size and weight
    std::uint64_t uses = 0;

    ~Fonts() { Close(); }
    void Close() {
        for (auto& [key, o] : open) {
            TTF_CloseFont(o.font);
        }
        open.clear();
    }
    // Closes the least recently used font.
    void CloseOldest() {
        // The map must not be empty: min_element would return end(), which can be neither read nor
        // erased.
        const auto oldest = std::min_element(open.begin(), open.end(), [](const auto& a, const auto& b) {
            return a.second.lastUsed < b.second.lastUsed;
        });
        TTF_CloseFont(oldest->second.font);
        open.erase(oldest);
    }
};

Fonts& TheFonts() {
    static Fonts fonts;
    return fonts;
}

bool Initialise(Fonts& f) {
    if (!f.initialised) {
        // Set before anything is tried, so a failed start is neither repeated nor logged again;
        // from then on `failed` alone gives the answer.
        f.initialised = true;
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            Log::Error(std::string("Text: SDL_ttf could not start: ") + TTF_GetError());
            f.failed = true;
            return false;
        }
        f.files[0] = FontLocator::Find(false);
        f.files[1] = FontLocator::Find(true);
        // Without a bold face, bold text is drawn with the regular one; without a regular face,
        // text is off altogether.
        if (f.files[1].empty()) {
            f.files[1] = f.files[0];
        }
        if (f.files[0].empty()) {
            Log::Error(std::string("Text: ") + FontLocator::WhatIsMissing());
            f.failed = true;
        }
    }
    return !f.failed;
}

int WrapAlign(TextAlignment a) {
    switch (a) {
    case TextAlignment::UpperLeft:
    case TextAlignment::MiddleLeft:
    case TextAlignment::LowerLeft:
        return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight:
        return TTF_WRAPPED_ALIGN_RIGHT;
    default:
        return TTF_WRAPPED_ALIGN_CENTER;
    }
}

} // namespace

SDL_Surface* TextRasterizer::Render(std::string_view utf8, const TextLook& look) {
    Fonts& f = TheFonts();
    std::lock_guard lock(f.mutex);
    if (!Initialise(f) || utf8.empty()) {
        return nullptr;
    }
    const int size = std::max(1, look.pixelSize);
    const auto key = std::make_pair(size, look.bold);
    auto it = f.open.find(key);
    if (it == f.open.end()) {
        TTF_Font* opened = TTF_OpenFont(f.files[look.bold ? 1 : 0].c_str(), size);
        if (opened == nullptr) {
            Log::Error("Text: " + f.files[look.bold ? 1 : 0] + " could not be opened: " + TTF_GetError());
            f.failed = true;
            return nullptr;
        }
        TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
        // Making room before the insert keeps the count at kFontsKept or below: with 12 open, a
        // 13th size first closes the font with the smallest lastUsed. The new entry's 0 is
        // replaced by the stamp below before the lock is let go.
        if (static_cast<int>(f.open.size()) >= kFontsKept) {
            f.CloseOldest();
        }
        it = f.open.emplace(key, Fonts::Open{opened, 0}).first;
    }
    it->second.lastUsed = ++f.uses;
    TTF_Font* font = it->second.font;
    // Alignment is a setting of the font, which labels of the same size and weight share, so it is
    // set again for each render.
    TTF_SetFontWrappedAlign(font, WrapAlign(look.alignment));
    const std::string text(utf8);
    // A negative width is raised to 0 first; cast straight to Uint32, -1 would become 4294967295.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::max(0, look.wrapWidth)));
    return s;
}

int TextRasterizer::FontsOpen() {
    Fonts& f = TheFonts();
    std::lock_guard lock(f.mutex);
    return static_cast<int>(f.open.size());
}

SDL_Surface* TextRasterizer::Outline(SDL_Surface* letters, int width) {
    if (letters == nullptr || width <= 0) {
        return nullptr;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, letters->w + 2 * width, letters->h + 2 * width, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) {
        return nullptr;
    }
    // Transparent but white: blending mixes the stamps with the colour already there, so a black
    // ground would darken the soft edges.
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    SDL_SetSurfaceBlendMode(letters, SDL_BLENDMODE_BLEND);
    // The letters stamped around two circles (the outline's edge and halfway in) grow them evenly;
    // stamping over itself only adds coverage, the colour stays white.
    const int steps = 16;
    for (const float radius : {static_cast<float>(width), 0.5f * static_cast<float>(width)}) {
        for (int i = 0; i < steps; ++i) {
            const float a = static_cast<float>(i) * (2.0f * 3.14159265f / static_cast<float>(steps));
            // Offsets run from 0 to 2 * width, which is just the room added to the surface. With
            // width 4, the outer circle starts at (8, 4) and reaches (4, 8) at i = 4 and (0, 4) at
            // i = 8. The rectangle is made anew for each stamp because SDL_BlitSurface writes the
            // clipped result back into it.
            SDL_Rect at{width + static_cast<int>(std::lround(radius * std::cos(a))),
                        width + static_cast<int>(std::lround(radius * std::sin(a))), letters->w, letters->h};
            SDL_BlitSurface(letters, nullptr, out, &at);
        }
    }
    return out;
}

} // namespace engine
