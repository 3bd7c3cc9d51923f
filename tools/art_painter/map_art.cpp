/*
 * Draws the sprites of the "map" sheet with Cairo and hands them back in one atlas. Each helper
 * paints one sprite, or one detail of a card, in pixels from the top left corner with y growing
 * downward. The atlas entries at the end fix each canvas size, and the helpers' coordinates must
 * fit those sizes. Within a sprite the order of calls is the order of depth: later shapes cover
 * earlier ones. Scattered details come from random streams with fixed seeds.
 */
#include "map_art.hpp"

#include "random_stream.hpp"
#include "season_palette.hpp"

#include <cmath>
#include <numbers>
#include <string>

namespace {

using shared_colors::kInk;
using shared_colors::kWhite;

constexpr double kPi = std::numbers::pi;
constexpr int kCardWidth = 296;
constexpr int kCardHeight = 452;
constexpr double kCardRadius = 30.0;
// Half of the card's 5 px outline: a shape inset by this much leaves room on the canvas for the
// outer half of its line.
constexpr double kEdge = 2.5;

// Seasonal decoration scattered over the card's sky, kept clear of the middle where the buttons sit.
void paintBlossom(Painter& p, double x, double y, double r, Color petal) {
    // Five petals 72 degrees apart, each centred 0.6 r out with radius 0.55 r, so a blossom
    // reaches 1.15 r: 11.5 px for r = 10. The petals stop 0.05 r short of the centre, and the
    // yellow disc painted last covers that gap.
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2.0 * kPi / 5.0;
        p.fill([&] { p.circle(x + std::cos(a) * r * 0.6, y + std::sin(a) * r * 0.6, r * 0.55); }, petal);
    }
    p.fill([&] { p.circle(x, y, r * 0.35); }, Color::hex(0xffe27a));
}

// The saved state undoes the move and turn on return, so the next leaf starts from the card's own
// coordinates. The vein runs along the long axis, from tip to tip.
void paintLeaf(Painter& p, double x, double y, double size, double angle, Color fill) {
    const auto saved = p.saved();
    p.translate(x, y);
    p.rotate(angle);
    p.fill([&] { p.ellipse(0, 0, size, size * 0.5); }, fill);
    p.line({-size, 0}, {size, 0}, fill.darker(0.35), 1.5);
}

void paintSnowflake(Painter& p, double x, double y, double r) {
    // Each line runs through the centre, so three of them 60 degrees apart give six arms.
    for (int i = 0; i < 3; ++i) {
        const double a = i * kPi / 3.0;
        p.line({x - std::cos(a) * r, y - std::sin(a) * r}, {x + std::cos(a) * r, y + std::sin(a) * r},
               kWhite.withAlpha(0.9), 2.5);
    }
}

void paintSun(Painter& p, double x, double y, double r) {
    for (int i = 0; i < 10; ++i) {
        // Rays run from 1.25 r to 1.6 r: for the card's r = 20 that is 25 to 32 px from the
        // centre, which leaves a gap round the disc.
        const double a = i * 2.0 * kPi / 10.0;
        p.line({x + std::cos(a) * r * 1.25, y + std::sin(a) * r * 1.25},
               {x + std::cos(a) * r * 1.6, y + std::sin(a) * r * 1.6}, Color::hex(0xffd23f), 4.0);
    }
    p.fill([&] { p.circle(x, y, r); }, Color::hex(0xffe27a));
}

void paintDecoration(Painter& p, Season season, const SeasonPalette& pal) {
    // The season's number goes into the seed, so each season scatters from a stream of its own.
    RandomStream random(17 + static_cast<int>(season));
    switch (season) {
    case Season::Spring:
        for (int i = 0; i < 7; ++i) {
            // Heights start close under the 70 px header. A big blossom at y = 80 can reach up to
            // 68.5, and the header, painted later, covers what crosses its edge.
            paintBlossom(p, random.uniform(20, kCardWidth - 20), random.uniform(80, 150),
                         random.uniform(6, 10), pal.accentA.withAlpha(0.8));
        }
        break;
    case Season::Summer:
        paintSun(p, kCardWidth - 52, 104, 20);
        break;
    case Season::Autumn:
        for (int i = 0; i < 9; ++i) {
            paintLeaf(p, random.uniform(18, kCardWidth - 18), random.uniform(78, 160), random.uniform(6, 9),
                      random.uniform(0, kPi),
                      i % 2 ? pal.accentA.withAlpha(0.85) : pal.accentB.withAlpha(0.85));
        }
        break;
    case Season::Winter:
        for (int i = 0; i < 10; ++i) {
            paintSnowflake(p, random.uniform(18, kCardWidth - 18), random.uniform(78, 170),
                           random.uniform(5, 9));
        }
        break;
    }
}

// A card: the season's sky, rolling hills at the foot, a header band for the act's title.
void paintCard(Painter& p, Season season) {
    const SeasonPalette& pal = seasonPalette(season);
    p.setInk(kInk);
    p.setOutlineWidth(5.0);
    // Used twice, as the clip for everything inside the card and as its outline, so the two share
    // the same edge.
    const auto shape = [&] {
        p.roundedRect(kEdge, kEdge, kCardWidth - 2 * kEdge, kCardHeight - 2 * kEdge, kCardRadius);
    };
    {
        const auto inside = p.saved();
        p.clip(shape);
        cairo_t* cr = p.context();
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kCardHeight);
        cairo_pattern_add_color_stop_rgb(sky, 0.0, pal.skyTop.r, pal.skyTop.g, pal.skyTop.b);
        // The last stop sits at y = 339 of 452; below it the sky keeps this colour down to the
        // hills.
        cairo_pattern_add_color_stop_rgb(sky, 0.75, pal.skyBottom.r, pal.skyBottom.g, pal.skyBottom.b);
        cairo_rectangle(cr, 0, 0, kCardWidth, kCardHeight);
        cairo_set_source(cr, sky);
        cairo_fill(cr);
        // Cairo's context holds its own reference to the source, so this gives up only ours.
        cairo_pattern_destroy(sky);
        paintDecoration(p, season, pal);
        const auto hill = [&](double base, double amp, double phase) {
            // Captures by value, because the returned function outlives the parameters of this
            // call. It makes one full wave over the card's width.
            return [=](double x) { return base + amp * std::sin(x / kCardWidth * 2.0 * kPi + phase); };
        };
        // Hills go from far to near, each covering the foot of the one before: their middle lines
        // lie at y = 360, 394 and 426. The bands run 2 px past the sides and 10 px below the card,
        // where the clip cuts them off.
        p.fill(
            [&] {
                p.band(
                    hill(kCardHeight - 92, 10, 0.4), [](double) { return kCardHeight + 10.0; }, -2,
                    kCardWidth + 2);
            },
            pal.hillFar);
        p.fill(
            [&] {
                p.band(
                    hill(kCardHeight - 58, 8, 2.1), [](double) { return kCardHeight + 10.0; }, -2,
                    kCardWidth + 2);
            },
            pal.hillMid);
        p.fill(
            [&] {
                p.band(
                    hill(kCardHeight - 26, 5, 4.0), [](double) { return kCardHeight + 10.0; }, -2,
                    kCardWidth + 2);
            },
            pal.top);
        // The header band: the season's ground colour, deepened so that white titles read on it.
        p.fill([&] { p.roundedRect(0, 0, kCardWidth, 70, 0); }, pal.topDark.darker(0.15));
        p.fill([&] { p.roundedRect(0, 64, kCardWidth, 6, 0); }, pal.topDark.darker(0.4));
        p.fill([&] { p.roundedRect(18, 10, kCardWidth - 36, 8, 4); }, kWhite.withAlpha(0.25));
    }
    // Drawn after the block has ended and the clip is gone; inside it, the outer half of the line
    // would be cut away.
    p.outline(shape);
}

// A five-pointed star in white, tinted by the game (earned or not).
void paintStar(Painter& p, int size) {
    p.setInk(kInk);
    p.setOutlineWidth(3.0);
    // The angle -pi/2 turns the first point upward. A star reaches less far down than up, from y =
    // 4 to about 38 on the 44 px canvas. The highlight is off, as white cannot get lighter.
    p.body([&] { p.star(size / 2.0, size / 2.0 + 1, size / 2.0 - 3, size / 4.4, 5, -kPi / 2, 0.25); }, kWhite,
           {.shade = 0.18, .highlight = 0.0});
}

// A dotted path between two levels, in white for the game to tint.
void paintPath(Painter& p, int length, bool across) {
    p.setInk(kInk);
    p.setOutlineWidth(3.0);
    constexpr int kDots = 3;
    for (int i = 0; i < kDots; ++i) {
        // Puts each dot in the middle of its third: for a length of 60 they lie at 10, 30 and 50.
        // The other coordinate stays at 10, so the canvas must be 20 px on its short side.
        const double along = length * (i + 0.5) / kDots;
        const double x = across ? along : 10.0;
        const double y = across ? 10.0 : along;
        p.flat([&] { p.circle(x, y, 6.5); }, kWhite);
    }
}

// The marker: a downward pin with a star in its head.
void paintMarker(Painter& p) {
    p.setInk(kInk);
    p.setOutlineWidth(4.0);
    const Color fill = Color::hex(0xff6b5a);
    p.body(
        [&] {
            cairo_t* cr = p.context();
            // Starts afresh, so that no line joins an earlier point to the arc. The arc runs over
            // the top of the head from about (12, 41) to (52, 41); the sides then meet in the tip
            // at (32, 76).
            cairo_new_sub_path(cr);
            cairo_arc(cr, 32, 28, 24, kPi * 0.82, kPi * 2.18);
            cairo_line_to(cr, 32, 76);
            cairo_close_path(cr);
        },
        fill);
    p.flat([&] { p.star(32, 29, 13, 6, 5, -kPi / 2, 0.2); }, Color::hex(0xffe27a));
}

// A ribbon with folded tails, tinted by the game.
void paintRibbon(Painter& p, int w, int h) {
    p.setInk(kInk);
    p.setOutlineWidth(4.0);
    const Color fill = Color::hex(0xff8a5c);
    const double tail = h * 0.55;
    for (const double side : {0.0, 1.0}) {
        // One set of points serves both tails: the direction mirrors them about the middle. At 560
        // x 100 a tail is 55 px long, and its fifth point cuts a notch 22 px deep into the outer
        // end.
        const double x0 = side == 0.0 ? kEdge : w - kEdge;
        const double dir = side == 0.0 ? 1.0 : -1.0;
        p.body(
            [&] {
                p.polygon({{x0, h * 0.3},
                           {x0 + dir * tail, h * 0.3},
                           {x0 + dir * tail, h - kEdge},
                           {x0, h - kEdge},
                           {x0 + dir * tail * 0.4, h * 0.65}});
            },
            fill.darker(0.25), {.shade = 0.0, .highlight = 0.0});
    }
    // Painted last to hide the tails' inner ends. It starts at x = 38.5 while the left tail runs
    // to 57.5, so they overlap by 19 px. It ends at y = 80.5, and the tails show below it down to
    // 97.5.
    p.body([&] { p.roundedRect(tail * 0.7, kEdge, w - tail * 1.4, h * 0.78, 10.0); }, fill,
           {.shade = 0.18, .highlight = 0.35});
}

// Rolling spring hills under a clear sky, for the splash screen's stripes to show above them.
void paintHills(Painter& p, int w, int h) {
    const auto ridge = [=](double base, double amp, double waves, double phase) {
        // A whole number of waves brings the ridge to the same height at both sides of the
        // picture.
        return [=](double x) { return base + amp * std::sin(x / w * waves * 2.0 * kPi + phase); };
    };
    const auto foot = [=](double) { return h + 10.0; };
    p.setInk(Color::hex(0x8fb79a));
    p.setOutlineWidth(3.0);
    // The band ends 4 px outside the canvas at the sides and 10 px below it, so that only the
    // ridge line of the outline shows.
    const auto far = [&] { p.band(ridge(h * 0.30, 22.0, 2.0, 0.9), foot, -4, w + 4); };
    p.fill(far, Color::hex(0xbfe3c6));
    p.outline(far);
    const auto near = [&] { p.band(ridge(h * 0.62, 16.0, 3.0, 1.7), foot, -4, w + 4); };
    p.fill(near, Color::hex(0x9fd7a6));
    p.outline(near);
    RandomStream random(71);
    const Color petals[] = {Color::hex(0xff9cc8), Color::hex(0xffe066), Color::hex(0xffffff)};
    for (int i = 0; i < 40; ++i) {
        const double x = random.uniform(0, w);
        // At h = 300 petals start at y = 225, below the near ridge's lowest point of 202, so they
        // all lie on the grass. Drawing x before y is part of the pattern: swapping the two would
        // move the petals.
        const double y = random.uniform(h * 0.75, h - 8.0);
        p.fill([&] { p.circle(x, y, 3.0); }, petals[i % 3].withAlpha(0.9));
    }
}

} // namespace

SpriteAtlas MapArt::paint() const {
    SpriteAtlas atlas("map");
    // Indexed by the season's number, so the order must follow the Season enum.
    const char* names[] = {"card_spring", "card_summer", "card_autumn", "card_winter"};
    for (const Season season : kSeasons) {
        atlas.add(names[static_cast<int>(season)], kCardWidth, kCardHeight, 0.5, 0.5,
                  [&](Painter& p) { paintCard(p, season); });
    }
    atlas.add("star", 44, 44, 0.5, 0.5, [](Painter& p) { paintStar(p, 44); });
    atlas.add("path_across", 60, 20, 0.5, 0.5, [](Painter& p) { paintPath(p, 60, true); });
    atlas.add("path_down", 20, 60, 0.5, 0.5, [](Painter& p) { paintPath(p, 60, false); });
    // The pivot is at the bottom middle, just below the pin's tip, so the marker is placed by the
    // spot it points at.
    atlas.add("marker", 64, 80, 0.5, 0.0, [](Painter& p) { paintMarker(p); });
    atlas.add("ribbon", 560, 100, 0.5, 0.5, [](Painter& p) { paintRibbon(p, 560, 100); });
    // Hills from edge to edge of the screen.
    atlas.add(
        "hills", 1280, 300, 0.5, 0.0, [](Painter& p) { paintHills(p, 1280, 300); },
        SpriteAtlas::Edges::Bleed);
    return atlas;
}
