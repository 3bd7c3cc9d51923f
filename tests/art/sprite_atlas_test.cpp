// A sprite is painted whole on its canvas or not at all: a painting that runs past an edge of its canvas
// would show cut off flat there (the splash runner's spin did, at the bottom), so the sheet refuses it and
// says which sprite and which edge; the antialiasing of an outline laid along the edge is no cut, and a
// picture meant to run off its edges (a banner) may.

#include "sprite_atlas.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

struct PaintingCase {
    const char* what;
    std::function<void(Painter&)> paint;
    SpriteAtlas::Edges edges;
    const char* refusal; // the sides named when it is refused; empty when it is taken
};

void PrintTo(const PaintingCase& c, std::ostream* os) {
    *os << c.what;
}

class SpriteAtlasTest : public ::testing::TestWithParam<PaintingCase> {};

TEST_P(SpriteAtlasTest, APaintingPastItsCanvasIsRefusedNamingTheSpriteAndTheEdge) {
    const PaintingCase& c = GetParam();
    SpriteAtlas atlas("sheet");
    std::string refused;
    try {
        atlas.add("sprite", 64, 48, 0.5, 0.0, c.paint, c.edges);
    } catch (const std::runtime_error& e) {
        refused = e.what();
    }
    if (std::string(c.refusal).empty()) {
        EXPECT_EQ(refused, "");
        EXPECT_EQ(atlas.spriteNames().size(), 1u);
    } else {
        EXPECT_EQ(refused, "sheet: sprite 'sprite' is painted past its 64x48 canvas (" +
                               std::string(c.refusal) + "): it would show cut off there");
        EXPECT_TRUE(atlas.spriteNames().empty());
    }
}

const Color kInk = Color::hex(0x2b1f3a);

INSTANTIATE_TEST_SUITE_P(
    Paintings, SpriteAtlasTest,
    ::testing::Values(
        PaintingCase{"inside", [](Painter& p) { p.fill([&] { p.circle(32, 24, 20); }, kInk); },
                     SpriteAtlas::Edges::Inside, ""},
        PaintingCase{"past the bottom", [](Painter& p) { p.fill([&] { p.circle(32, 40, 14); }, kInk); },
                     SpriteAtlas::Edges::Inside, "bottom"},
        PaintingCase{"past the top and the left",
                     [](Painter& p) { p.fill([&] { p.roundedRect(-6, -6, 30, 30, 4); }, kInk); },
                     SpriteAtlas::Edges::Inside, "top, left"},
        PaintingCase{"an outline along the edges",
                     [](Painter& p) {
                         p.setInk(kInk);
                         p.setOutlineWidth(4.0);
                         p.outline([&] { p.roundedRect(1.75, 1.75, 60.5, 44.5, 10); });
                     },
                     SpriteAtlas::Edges::Inside, ""},
        PaintingCase{"a picture that bleeds", [](Painter& p) { p.fill([&] { p.circle(32, 24, 60); }, kInk); },
                     SpriteAtlas::Edges::Bleed, ""}),
    [](const ::testing::TestParamInfo<PaintingCase>& info) {
        std::string name;
        for (const char ch : std::string(info.param.what)) {
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

} // namespace
