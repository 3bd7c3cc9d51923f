/*
 * Builds scenery from the Painter's styled shapes and some direct Cairo calls. Each piece is
 * painted straight over what is already there, so callers work from back to front. Trees, coins
 * and stars scale their outlines with the size passed in, but keep at least 2 px. They leave the
 * ink and outline width set, and the hills are outlined in whatever ink was set before them.
 */
#include "promo_painting.hpp"

#include "random_stream.hpp"
#include "season_palette.hpp"

#include <cmath>
#include <numbers>

namespace promo {

void seasonSky(Painter& p, double w, double h) {
    cairo_t* cr = p.context();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, w, 0);
    for (int i = 0; i < 4; ++i) {
        const SeasonPalette& palette = seasonPalette(kSeasons[static_cast<std::size_t>(i)]);
        const Color c = palette.skyTop.mix(palette.skyBottom, 0.35);
        // Each season's colour sits in the middle of its quarter: at w = 800 the stops fall at
        // 100, 300, 500 and 700, and the outer 100 px keep the end colours.
        cairo_pattern_add_color_stop_rgb(sky, (i + 0.5) / 4.0, c.r, c.g, c.b);
    }
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
}

void hills(Painter& p, double w, double baseY, double amplitude, int cycles, double phase, Color fill) {
    p.setOutlineWidth(2.5);
    p.flat(
        [&] {
            cairo_t* cr = p.context();
            cairo_new_sub_path(cr);
            // The shape overhangs both sides and closes 2000 px down, which keeps the outline of
            // its straight edges out of the picture. The crest swings `amplitude` above and below
            // baseY.
            cairo_move_to(cr, -4, baseY + 2000);
            for (double x = -4; x <= w + 4; x += 4) {
                cairo_line_to(cr, x,
                              baseY + amplitude * std::sin(2 * std::numbers::pi * cycles * x / w + phase));
            }
            cairo_line_to(cr, w + 4, baseY + 2000);
            cairo_close_path(cr);
        },
        fill);
}

void tree(Painter& p, Point foot, double size, int season) {
    const SeasonPalette& palette = seasonPalette(kSeasons[static_cast<std::size_t>(season % 4)]);
    p.setInk(shared_colors::kInk);
    p.setOutlineWidth(std::max(2.0, size * 0.09));
    const double trunkW = size * 0.28;
    p.body([&] { p.roundedRect(foot.x - trunkW / 2, foot.y - size * 1.5, trunkW, size * 1.5, trunkW * 0.4); },
           palette.plankDark);
    if (season == 3) {
        // A snowy fir: three stacked triangles.
        for (int i = 0; i < 3; ++i) {
            // Each tier starts 0.3 of `size` above the base of the one before and is drawn over
            // it; the tip stands 3 sizes above the foot.
            const double top = foot.y - size * (3.0 - i * 0.7);
            const double half = size * (0.6 + i * 0.25);
            p.body(
                [&] {
                    p.roundedPolygon(
                        {{foot.x, top}, {foot.x + half, top + size}, {foot.x - half, top + size}}, 4.0);
                },
                palette.foliage);
        }
        return;
    }
    const Color crown = season == 0 ? palette.accentA : (season == 2 ? palette.accentA : palette.foliage);
    // The crown hides the top of the trunk and reaches 3 sizes above the foot and 1.4 to each
    // side, plus the outline.
    p.body(
        [&] {
            p.circle(foot.x, foot.y - size * 2.0, size);
            p.circle(foot.x - size * 0.7, foot.y - size * 1.6, size * 0.7);
            p.circle(foot.x + size * 0.7, foot.y - size * 1.6, size * 0.7);
        },
        crown, {.compound = true});
}

void coin(Painter& p, Point centre, double radius) {
    p.setInk(shared_colors::kInk);
    p.setOutlineWidth(std::max(2.0, radius * 0.16));
    p.body([&] { p.circle(centre.x, centre.y, radius); }, shared_colors::kGold);
    p.flat(
        [&] {
            p.roundedRect(centre.x - radius * 0.16, centre.y - radius * 0.5, radius * 0.32, radius,
                          radius * 0.16);
        },
        shared_colors::kGoldLight);
}

void star(Painter& p, Point centre, double radius, Color fill) {
    p.setInk(shared_colors::kInk);
    p.setOutlineWidth(std::max(2.0, radius * 0.12));
    p.body([&] { p.star(centre.x, centre.y, radius, radius * 0.48, 5, -std::numbers::pi / 2, 0.25); }, fill);
}

void snow(Painter& p, double w, double h, int count, unsigned seed) {
    RandomStream random(seed);
    for (int i = 0; i < count; ++i) {
        // Each flake takes its three draws in this order, so a higher `count` adds flakes without
        // moving the earlier ones.
        const double x = random.uniform(0, w);
        const double y = random.uniform(0, h);
        const double r = random.uniform(1.5, 4.5);
        p.fill([&] { p.circle(x, y, r); }, Color::hex(0xffffff, 0.85));
    }
}

void headline(Painter& p, const std::string& text, double x, double y, double size, Color fill,
              bool centred) {
    cairo_t* cr = p.context();
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    const double left = centred ? x - extents.x_advance / 2 : x;
    cairo_new_path(cr);
    cairo_move_to(cr, left, y);
    cairo_text_path(cr, text.c_str());
    p.setSource(shared_colors::kInk);
    cairo_set_line_width(cr, std::max(3.0, size * 0.14));
    // Stroking before filling lets the fill cover the inner half, so the letters keep their full
    // weight: size 50 strokes 7 px and shows 3.5.
    cairo_stroke_preserve(cr);
    p.setSource(fill);
    cairo_fill(cr);
}

} // namespace promo
