// A label whose size is animated asks for a new font size every frame: only the most recently used fonts
// stay open, and a size asked for again after its font was closed gives the same letters.

#include "engine/render/text_rasterizer.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<unsigned char> Letters(int pixelSize) {
    engine::TextLook look;
    look.pixelSize = pixelSize;
    look.bold = true;
    SDL_Surface* s = engine::TextRasterizer::Render("Level Complete", look);
    if (s == nullptr) {
        return {};
    }
    std::vector<unsigned char> bytes;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const unsigned char*>(s->pixels) + y * s->pitch;
        bytes.insert(bytes.end(), row, row + s->w * 4);
    }
    bytes.push_back(static_cast<unsigned char>(s->w));
    SDL_FreeSurface(s);
    return bytes;
}

TEST(TextRasterizerTest, AnAnimatedSizeKeepsOnlyTheRecentFontsOpenAndLooksTheSameWhenAskedAgain) {
    const std::vector<unsigned char> first = Letters(20);
    ASSERT_FALSE(first.empty());
    for (int size = 21; size < 60; ++size) {
        ASSERT_FALSE(Letters(size).empty()) << size;
        EXPECT_LE(engine::TextRasterizer::FontsOpen(), engine::TextRasterizer::kFontsKept) << size;
    }
    EXPECT_EQ(engine::TextRasterizer::FontsOpen(), engine::TextRasterizer::kFontsKept);
    EXPECT_EQ(Letters(20), first) << "opened again after it was closed";
}

} // namespace
