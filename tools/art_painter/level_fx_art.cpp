#include "level_fx_art.hpp"

#include "season_palette.hpp"

#include <cmath>
#include <numbers>

namespace {

using shared_colors::kGold;
using shared_colors::kGoldLight;
using shared_colors::kInk;

void centre(Painter& p, int w, int h) {
    p.translate(w / 2.0, h / 2.0);
    p.setInk(kInk);
}

// A soft round glow fading from `inner` at the middle to nothing at radius `r`.
void glow(Painter& p, double r, Color inner) {
    cairo_t* cr = p.context();
    cairo_pattern_t* g = cairo_pattern_create_radial(0.0, 0.0, 0.0, 0.0, 0.0, r);
    cairo_pattern_add_color_stop_rgba(g, 0.0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(g, 0.45, inner.r, inner.g, inner.b, inner.a * 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1.0, inner.r, inner.g, inner.b, 0.0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0.0, 0.0, r, 0.0, 2.0 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The star's sparkle: a warm glow, eight rays, long ones on the axes and short ones between, and a
// white-hot middle. Drawn without an outline: it is light, not a thing.
void paintSparkle(Painter& p) {
    glow(p, 60.0, kGoldLight.withAlpha(0.7));
    p.fill([&] { p.star(0.0, 0.0, 58.0, 7.0, 4, 0.0, 2.0); }, Color::hex(0xfffbe0, 0.95));
    {
        const auto turned = p.saved();
        p.rotate(std::numbers::pi / 4.0);
        p.fill([&] { p.star(0.0, 0.0, 34.0, 5.0, 4, 0.0, 1.5); }, Color::hex(0xfff0a0, 0.9));
    }
    p.fill([&] { p.circle(0.0, 0.0, 9.0); }, Color::hex(0xffffff));
}

// One glint of a burst: a small outlined four-point star.
void paintGlint(Painter& p) {
    p.setOutlineWidth(2.0);
    p.flat([&] { p.star(0.0, 0.0, 13.0, 4.5, 4, 0.0, 1.0); }, kGold.lighter(0.35));
}

// The pill under a row of the heads-up display: dark and see-through, so the labels read over any sky.
void paintHudPill(Painter& p, int w, int h) {
    const auto state = p.saved();
    p.setInk(Color::hex(0x1b1430, 0.35));
    p.setOutlineWidth(3.0);
    p.flat([&] { p.roundedRect(2.0, 2.0, w - 4.0, h - 4.0, (h - 4.0) / 2.0); }, Color::hex(0x1b1430, 0.42));
}

} // namespace

SpriteAtlas LevelFxArt::paint() const {
    SpriteAtlas atlas("level_fx");
    atlas.add("sparkle_big", 128, 128, 0.5, 0.5, [](Painter& p) {
        centre(p, 128, 128);
        paintSparkle(p);
    });
    atlas.add("glint", 32, 32, 0.5, 0.5, [](Painter& p) {
        centre(p, 32, 32);
        paintGlint(p);
    });
    atlas.add("hud_pill", 256, 72, 0.5, 0.5, [](Painter& p) { paintHudPill(p, 256, 72); });
    return atlas;
}
