/*
 * Paints a single sprite, a 720 x 220 plate, into a new atlas and returns that atlas for the
 * caller to write.
 */
#include "splash_art.hpp"

#include "promo_painting.hpp"
#include "season_palette.hpp"

namespace {

using shared_colors::kInk;

constexpr double kW = 720;
constexpr double kH = 220;

// A warm rounded plate with a season's dot in each corner; the game writes the title over it.
void paintTitlePlate(Painter& p) {
    p.setInk(kInk);
    p.setOutlineWidth(6.0);
    const auto plate = [&] { p.roundedRect(8, 8, kW - 16, kH - 16, 56); };
    p.body(plate, Color::hex(0xf48c4c), {.shade = 0.18, .highlight = 0.3});
    p.setOutlineWidth(3.0);
    p.stroke([&] { p.roundedRect(26, 26, kW - 52, kH - 52, 40); }, Color::hex(0xffd9a8, 0.8), 3.0);
    // Clockwise from the top left, matched by index with kSeasons: spring, summer, autumn, then
    // winter at the bottom left.
    const Point corners[] = {{52, 52}, {kW - 52, 52}, {kW - 52, kH - 52}, {52, kH - 52}};
    for (int season = 0; season < 4; ++season) {
        const SeasonPalette& palette = seasonPalette(kSeasons[static_cast<std::size_t>(season)]);
        const Point c = corners[season];
        p.setOutlineWidth(3.0);
        // Winter's accentA (0xff5d5d) is almost summer's (0xff6b6b), so the fourth dot takes the
        // navy accentC to stay distinct.
        p.body([&] { p.circle(c.x, c.y, 14); }, season == 3 ? palette.accentC : palette.accentA);
    }
}

} // namespace

SpriteAtlas SplashArt::paint() const {
    SpriteAtlas atlas("splash");
    atlas.add("title_plate", static_cast<int>(kW), static_cast<int>(kH), 0.5, 0.5, paintTitlePlate);
    return atlas;
}
