/*
 * Draws the user interface's pictures as vector shapes with Cairo and gathers them in one atlas
 * named "ui". UiArt::paint adds the sprites one after another, each with its name, its size and a
 * lambda that sets the ink and then draws directly or through the helpers above it. Buttons, level
 * buttons and the bar's filling share paintButton. The icons share iconStyle, which has to run
 * before the glyph because it moves the origin. Later strokes cover earlier ones, so the order of
 * the drawing calls matters throughout.
 */
#include "ui_art.hpp"

#include "season_palette.hpp"

#include <cmath>
#include <numbers>

namespace {

using shared_colors::kInk;

// Light enough that a tint multiplies into the wanted colour; the shade stays a tint of it.
constexpr Color kTintable = Color::hex(0xf7f7fa);
constexpr Color kIcon = Color::hex(0xffffff);
constexpr Color kLevel = Color::hex(0xffd45c);
constexpr Color kLocked = Color::hex(0x9aa1b8);
constexpr double kEdge = 1.75; // half the outline: keeps the outline inside the sprite

// A pill or rounded box with a soft lower shade and a glint strip near the top.
void paintButton(Painter& p, double w, double h, double radius, Color fill) {
    // One lambda lays the path for the fill, the clip and the outline, so the three cannot drift
    // apart. A width of 384 leaves a box of 380.5.
    const auto shape = [&] { p.roundedRect(kEdge, kEdge, w - 2 * kEdge, h - 2 * kEdge, radius); };
    p.fill(shape, fill);
    {
        // The clip lasts for this block only. The outline comes after it, or its outer half would
        // be cut away.
        const auto inside = p.saved();
        p.clip(shape);
        // The shade is the same hue, only deeper: a tint keeps its character.
        const double depth = h * 0.14;
        // The shade covers the whole clip, then the plain fill goes over it again, moved up by
        // depth. What stays visible is a crescent along the bottom, 15.68 px deep for a height of
        // 112.
        p.fill([&] { p.roundedRect(-4, -4, w + 8, h + 8, 0); }, fill.mix(Color::hex(0xb9bccd), 0.6));
        p.fill([&] { p.roundedRect(kEdge, kEdge - depth, w - 2 * kEdge, h - 2 * kEdge, radius); }, fill);
        // Keeps the glint clear of the round corners: radius 54 gives 37.8, so the strip on a 384
        // px button is 308.4 wide. The floor of 10 takes over for radii below about 14.3.
        const double inset = std::max(radius * 0.7, 10.0);
        p.fill([&] { p.roundedRect(inset, h * 0.12, w - 2 * inset, h * 0.12, h * 0.06); },
               fill.lighter(0.8).withAlpha(0.9));
    }
    p.outline(shape);
}

// Icons: white glyphs with the dark outline, on an 80 px canvas, centred.
void iconStyle(Painter& p) {
    p.translate(40.0, 40.0);
    p.setInk(kInk);
    p.setOutlineWidth(5.0);
}

void paintPause(Painter& p) {
    p.body(
        [&] {
            p.roundedRect(-17.0, -22.0, 12.0, 44.0, 5.0);
            p.roundedRect(5.0, -22.0, 12.0, 44.0, 5.0);
        },
        kIcon, {.shade = 0.0, .highlight = 0.0});
}

void paintPlay(Painter& p) {
    p.body(
        [&] {
            // Reaches further right (22) than left (14) because a triangle's weight lies near its
            // flat side: the centroid is at x = -2, where a box centred on zero would put it at
            // -6.
            p.roundedPolygon({{-14.0, -24.0}, {22.0, 0.0}, {-14.0, 24.0}}, 6.0);
        },
        kIcon, {.shade = 0.0, .highlight = 0.0});
}

void paintBack(Painter& p) {
    p.body(
        [&] {
            // The points run round the arrow from its tip, mirrored about y = 0, so a point moved
            // on one side needs its twin moved too.
            p.roundedPolygon({{-24.0, 0.0},
                              {-2.0, -20.0},
                              {-2.0, -9.0},
                              {22.0, -9.0},
                              {22.0, 9.0},
                              {-2.0, 9.0},
                              {-2.0, 20.0}},
                             4.0);
        },
        kIcon, {.shade = 0.0, .highlight = 0.0});
}

// The shared body of both sound icons. It ends at x = -2, which leaves the right half to the waves
// or the cross.
void paintSpeaker(Painter& p) {
    p.body(
        [&] {
            p.roundedPolygon(
                {{-26.0, -9.0}, {-15.0, -9.0}, {-2.0, -21.0}, {-2.0, 21.0}, {-15.0, 9.0}, {-26.0, 9.0}}, 3.5);
        },
        kIcon, {.shade = 0.0, .highlight = 0.0});
}

void paintSoundOn(Painter& p) {
    paintSpeaker(p);
    cairo_t* cr = p.context();
    for (const double r : {11.0, 21.0}) {
        const auto wave = [&] {
            // Without a new sub-path, Cairo would join any current point to the start of the arc
            // with a straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0.0, 0.0, r, -0.8, 0.8);
        };
        // The wide ink stroke under the narrow white one leaves a rim of 2.75 px on each side. The
        // ink of the outer wave starts at radius 16 (21 - 5), so it does not cover the white of
        // the inner one, which ends at 13.25.
        p.stroke(wave, kInk, 10.0);
        p.stroke(wave, kIcon, 4.5);
    }
}

void paintSoundOff(Painter& p) {
    paintSpeaker(p);
    // Both ink strokes come before both red ones. Drawn pair by pair, the second ink stroke would
    // cut through the first red one where they cross.
    for (const auto& [a, b] :
         {std::pair{Point{6.0, -10.0}, Point{24.0, 10.0}}, {Point{6.0, 10.0}, Point{24.0, -10.0}}}) {
        p.line(a, b, kInk, 11.0);
    }
    for (const auto& [a, b] :
         {std::pair{Point{6.0, -10.0}, Point{24.0, 10.0}}, {Point{6.0, 10.0}, Point{24.0, -10.0}}}) {
        p.line(a, b, Color::hex(0xff6b6b), 5.0);
    }
}

} // namespace

SpriteAtlas UiArt::paint() const {
    SpriteAtlas atlas("ui");
    constexpr double kMiddle = 0.5;

    atlas.add("button_wide", 384, 112, kMiddle, kMiddle, [&](Painter& p) {
        p.setInk(kInk);
        p.setOutlineWidth(4.0);
        // Radius 54 is just under half of the 108.5 px box height, so the ends are nearly half
        // circles. The same radius makes the 112 px square below almost a circle.
        paintButton(p, 384, 112, 54.0, kTintable);
    });
    atlas.add("button_round", 112, 112, kMiddle, kMiddle, [&](Painter& p) {
        p.setInk(kInk);
        p.setOutlineWidth(4.0);
        paintButton(p, 112, 112, 54.0, kTintable);
    });
    // The panel keeps its decoration in the corners and along the edges so that it stretches well.
    atlas.add("panel", 640, 480, kMiddle, kMiddle, [&](Painter& p) {
        p.setInk(kInk);
        p.setOutlineWidth(5.0);
        const auto shape = [&] { p.roundedRect(2.5, 2.5, 635.0, 475.0, 40.0); };
        // The outline is left out here and drawn last, since the shade would otherwise cover its
        // inner half.
        p.body(shape, kTintable, {.shade = 0.0, .highlight = 0.0, .outline = false});
        {
            const auto inside = p.saved();
            p.clip(shape);
            p.fill([&] { p.roundedRect(0, 440, 640, 40, 0); }, kTintable.mix(Color::hex(0xb9bccd), 0.45));
            // This light box is 15 px shorter than the panel (460 against 475), so along the
            // bottom the darker strip shows from y = 462.5 to 477.5.
            p.fill([&] { p.roundedRect(2.5, 2.5, 635.0, 460.0, 40.0); }, kTintable);
        }
        p.stroke([&] { p.roundedRect(18.0, 18.0, 604.0, 428.0, 28.0); }, Color::hex(0xdadcea), 3.0);
        p.outline(shape);
    });
    atlas.add("bar_back", 512, 40, 0.0, kMiddle, [&](Painter& p) {
        p.setInk(kInk);
        const auto shape = [&] { p.roundedRect(kEdge, kEdge, 512 - 2 * kEdge, 40 - 2 * kEdge, 18.25); };
        p.fill(shape, Color::hex(0x3a3552, 0.85));
        // A darker band where the buttons have their glint makes the empty bar look hollow.
        p.fill([&] { p.roundedRect(10.0, 6.0, 492.0, 8.0, 4.0); }, Color::hex(0x2a2640, 0.8));
        p.outline(shape);
    });
    atlas.add("bar_fill", 512, 40, 0.0, kMiddle, [&](Painter& p) {
        p.setInk(kInk);
        // Same box and corner radius as bar_back, so the two match when laid over each other.
        // 18.25 is half of the 36.5 px box height, which gives true half circles at the ends.
        paintButton(p, 512, 40, 18.25, Color::hex(0xffd23f));
    });
    atlas.add("icon_pause", 80, 80, kMiddle, kMiddle, [&](Painter& p) {
        iconStyle(p);
        paintPause(p);
    });
    atlas.add("icon_sound_on", 80, 80, kMiddle, kMiddle, [&](Painter& p) {
        iconStyle(p);
        paintSoundOn(p);
    });
    atlas.add("icon_sound_off", 80, 80, kMiddle, kMiddle, [&](Painter& p) {
        iconStyle(p);
        paintSoundOff(p);
    });
    atlas.add("icon_back", 80, 80, kMiddle, kMiddle, [&](Painter& p) {
        iconStyle(p);
        paintBack(p);
    });
    atlas.add("icon_play", 80, 80, kMiddle, kMiddle, [&](Painter& p) {
        iconStyle(p);
        paintPlay(p);
    });
    // Level buttons leave their middle plain: the game writes the level number there.
    atlas.add("level_button", 128, 128, kMiddle, kMiddle, [&](Painter& p) {
        p.setInk(kInk);
        p.setOutlineWidth(4.0);
        paintButton(p, 128, 128, 30.0, kLevel);
    });
    atlas.add("level_button_locked", 128, 128, kMiddle, kMiddle, [&](Painter& p) {
        p.setInk(kInk);
        p.setOutlineWidth(4.0);
        paintButton(p, 128, 128, 30.0, kLocked);
    });
    atlas.add("connector", 64, 16, kMiddle, kMiddle, [&](Painter& p) {
        p.setInk(kInk);
        p.setOutlineWidth(3.0);
        const auto dash = [&] { p.roundedRect(3.0, 2.5, 58.0, 11.0, 5.5); };
        p.flat(dash, Color::hex(0xfff3d6));
    });
    // A soft white band, clear at its top and bottom edges, for the splash screen to sweep across.
    atlas.add("splash_stripe", 1280, 32, kMiddle, kMiddle, [&](Painter& p) {
        cairo_t* cr = p.context();
        // The gradient runs down the 32 px height only, so every column of the stripe looks the
        // same.
        cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, 32);
        cairo_pattern_add_color_stop_rgba(fade, 0.0, 1, 1, 1, 0.0);
        cairo_pattern_add_color_stop_rgba(fade, 0.35, 1, 1, 1, 0.85);
        cairo_pattern_add_color_stop_rgba(fade, 0.5, 1, 1, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(fade, 0.65, 1, 1, 1, 0.85);
        cairo_pattern_add_color_stop_rgba(fade, 1.0, 1, 1, 1, 0.0);
        cairo_rectangle(cr, 0, 0, 1280, 32);
        cairo_set_source(cr, fade);
        cairo_fill(cr);
        // The context holds its own reference to its source, so this gives up only the one from
        // the create call.
        cairo_pattern_destroy(fade);
    });
    return atlas;
}
