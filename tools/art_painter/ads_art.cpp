/*
 * Draws the game's own promotions as vector pictures with cairo and gathers them into two sprite
 * atlases. Each picture is a free function that takes a Painter and lays its shapes out in the
 * sprite's own pixels, from the top left corner with y growing downwards. The two paint methods
 * hand these functions to an atlas together with a size and a pivot. Later calls cover earlier
 * ones, so backgrounds come first and a banner's frame last.
 */
#include "ads_art.hpp"

#include "promo_painting.hpp"
#include "season_palette.hpp"

#include <cmath>
#include <numbers>

namespace {

using shared_colors::kGold;
using shared_colors::kInk;
using shared_colors::kWhite;

// The header's sizes as doubles. Skies, hill widths and the frame follow them, but headlines,
// trees and coins sit at literal positions that must be moved by hand if a size changes.
constexpr double kBW = AdsArt::kBannerWidth;
constexpr double kBH = AdsArt::kBannerHeight;
constexpr double kVW = AdsArt::kVideoWidth;
constexpr double kVH = AdsArt::kVideoHeight;

// A thin frame so the banner reads as its own strip above the game.
void bannerFrame(Painter& p) {
    p.setInk(kInk);
    p.setOutlineWidth(4.0);
    // The inset of 2 is half the outline's width of 4, so a line centred on this path just reaches
    // the banner's edge.
    p.outline([&] { p.roundedRect(2, 2, kBW - 4, kBH - 4, 10); });
}

// Four seasons in a row, with a tree for each.
void paintSeasonsBanner(Painter& p) {
    promo::seasonSky(p, kBW, kBH);
    promo::hills(p, kBW, 70, 6, 5, 0.4, Color::hex(0x9fd8a0));
    for (int season = 0; season < 4; ++season) {
        promo::tree(p, {160.0 + season * 56.0, 78.0}, 12.0, season);
    }
    promo::headline(p, "SEASONS RUN", 400, 58, 40, kGold);
    promo::headline(p, "Four seasons, one touch!", 790, 56, 30, kWhite);
    bannerFrame(p);
}

// A row of coins on a golden sweep.
void paintCoinsBanner(Painter& p) {
    cairo_t* cr = p.context();
    cairo_pattern_t* glow = cairo_pattern_create_linear(0, 0, kBW, 0);
    cairo_pattern_add_color_stop_rgb(glow, 0.0, 0.96, 0.55, 0.30);
    cairo_pattern_add_color_stop_rgb(glow, 1.0, 0.98, 0.78, 0.30);
    cairo_rectangle(cr, 0, 0, kBW, kBH);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    // The context holds its own reference to a source pattern, so this gives up only the one from
    // creating it.
    cairo_pattern_destroy(glow);
    for (int i = 0; i < 5; ++i) {
        // The sine staggers the row by up to 10 around y 45: the first coin is at (170, 45), the
        // second at about (214, 54.6).
        promo::coin(p, {170.0 + i * 44.0, 45.0 + 10.0 * std::sin(i * 1.3)}, 20.0);
    }
    promo::headline(p, "Every coin counts:", 400, 56, 30, kWhite);
    promo::headline(p, "go for three stars!", 730, 56, 30, kGold);
    for (int i = 0; i < 3; ++i) {
        promo::star(p, {1135.0 + i * 48.0, 45.0}, 19.0, kGold);
    }
    bannerFrame(p);
}

// A snowy night over the winter act.
void paintWinterBanner(Painter& p) {
    const SeasonPalette& winter = seasonPalette(Season::Winter);
    cairo_t* cr = p.context();
    cairo_pattern_t* night = cairo_pattern_create_linear(0, 0, 0, kBH);
    cairo_pattern_add_color_stop_rgb(night, 0.0, 0.20, 0.27, 0.52);
    cairo_pattern_add_color_stop_rgb(night, 1.0, 0.40, 0.55, 0.80);
    cairo_rectangle(cr, 0, 0, kBW, kBH);
    cairo_set_source(cr, night);
    cairo_fill(cr);
    cairo_pattern_destroy(night);
    promo::hills(p, kBW, 74, 5, 4, 1.1, winter.cloud);
    // Snow goes down before the trees and headlines, so it stays behind them.
    promo::snow(p, kBW, kBH, 90, 41);
    promo::tree(p, {175.0, 80.0}, 16.0, 3);
    promo::tree(p, {225.0, 82.0}, 12.0, 3);
    promo::headline(p, "Can you reach the end of winter?", 300, 58, 34, kWhite);
    promo::headline(p, "Act 4 awaits", 960, 58, 34, kGold);
    bannerFrame(p);
}

// The big promotion: the four seasons under a sun, with the title.
void paintSeasonsVideo(Painter& p) {
    promo::seasonSky(p, kVW, kVH);
    p.setInk(kInk);
    p.setOutlineWidth(0.0);
    p.fill([&] { p.circle(1080, 190, 80); }, Color::hex(0xfff4c2, 0.9));
    promo::hills(p, kVW, 520, 26, 3, 0.3, Color::hex(0xbfe3c6));
    promo::hills(p, kVW, 600, 20, 4, 1.7, Color::hex(0x9fd8a0));
    for (int season = 0; season < 4; ++season) {
        // Odd seasons stand 18 higher: the trees are at y 560, 542, 560 and 542, 300 apart.
        promo::tree(p, {190.0 + season * 300.0, 560.0 - 18.0 * (season % 2)}, 46.0, season);
    }
    promo::headline(p, "SEASONS RUN", 600, 250, 110, kGold, true);
    promo::headline(p, "Run through spring, summer, autumn and winter", 640, 340, 40, kWhite, true);
}

// Coins bursting round three stars.
void paintStarsVideo(Painter& p) {
    cairo_t* cr = p.context();
    cairo_pattern_t* glow = cairo_pattern_create_radial(640, 360, 40, 640, 360, 760);
    // The outer radius of 760 passes the corners, about 734 from the centre, so the gradient spans
    // the whole picture.
    cairo_pattern_add_color_stop_rgb(glow, 0.0, 1.0, 0.86, 0.45);
    cairo_pattern_add_color_stop_rgb(glow, 1.0, 0.93, 0.45, 0.25);
    cairo_rectangle(cr, 0, 0, kVW, kVH);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    for (int i = 0; i < 14; ++i) {
        // Dividing by the coin count leaves out the full turn, where a coin would land on the
        // first one at (1080, 360).
        const double angle = 2 * std::numbers::pi * i / 14.0;
        promo::coin(p, {640 + 440 * std::cos(angle), 360 + 220 * std::sin(angle)}, 30.0);
    }
    promo::star(p, {470, 330}, 80, kGold);
    promo::star(p, {640, 290}, 105, kGold);
    promo::star(p, {810, 330}, 80, kGold);
    promo::headline(p, "Three stars on every level?", 640, 690, 52, kWhite, true);
}

// Laid out for a 64 x 64 sprite: the cross runs 11 either way from the centre at 32, and the disc
// lets a little of the picture behind show through.
void paintClose(Painter& p) {
    p.setInk(kInk);
    p.setOutlineWidth(4.0);
    p.flat([&] { p.circle(32, 32, 28); }, Color::hex(0x2b1f3a, 0.85));
    p.line({21, 21}, {43, 43}, kWhite, 7.0);
    p.line({43, 21}, {21, 43}, kWhite, 7.0);
}

} // namespace

SpriteAtlas AdsArt::paint() const {
    SpriteAtlas atlas("ads");
    constexpr double kMiddle = 0.5;
    // Banners and videos are pictures that run off their edges.
    constexpr SpriteAtlas::Edges kBleed = SpriteAtlas::Edges::Bleed;
    atlas.add("house_banner_0", kBannerWidth, kBannerHeight, kMiddle, kMiddle, paintSeasonsBanner, kBleed);
    atlas.add("house_banner_1", kBannerWidth, kBannerHeight, kMiddle, kMiddle, paintCoinsBanner, kBleed);
    atlas.add("house_banner_2", kBannerWidth, kBannerHeight, kMiddle, kMiddle, paintWinterBanner, kBleed);
    // The disc stays inside its cell, so this sprite does not ask for bleeding edges.
    atlas.add("ad_close", 64, 64, kMiddle, kMiddle, paintClose);
    return atlas;
}

SpriteAtlas AdsArt::paintVideos() const {
    SpriteAtlas atlas("ads_video");
    constexpr double kMiddle = 0.5;
    constexpr SpriteAtlas::Edges kBleed = SpriteAtlas::Edges::Bleed;
    atlas.add("house_video_0", kVideoWidth, kVideoHeight, kMiddle, kMiddle, paintSeasonsVideo, kBleed);
    atlas.add("house_video_1", kVideoWidth, kVideoHeight, kMiddle, kMiddle, paintStarsVideo, kBleed);
    return atlas;
}
