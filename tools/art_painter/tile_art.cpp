/*
 * Paints one season's sheet of 64 px tiles with cairo, checks that neighbouring tiles agree along
 * their shared edges, then writes the sheet image and an XML tileset giving each tile a collision
 * shape. The tile id drives everything: it fixes the cell in the sheet, the painter that paintTile
 * picks and the shape written to the tileset. Ground tiles describe their surface as a function of
 * x and derive each layer from it by adding depths, which is how separate cells come to match at
 * their borders. The seam check needs finished, flushed pixels and runs before any output, so a
 * sheet that fails it leaves no files behind.
 */
#include "tile_art.hpp"

#include "painter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>

namespace {

// The painters work in this unit while the sheet is laid out, translated and clipped in kTileSize,
// so the two must stay equal.
constexpr double kCell = 64.0;
constexpr double kOutline = 4.0;         // dark line along every exposed ground edge, inside the solid
constexpr double kBand = 18.0;           // depth of the walkable top layer under the surface
constexpr double kShadow = 5.0;          // darker earth right under the top layer
constexpr double kHighlight = 3.5;       // lighter strip under the outline
constexpr double kGround = kCell - 1.75; // where a standing decoration's outline meets the cell's bottom

// A surface line: the y (pixels, downward) of the ground's top at column x of the cell.
using Profile = std::function<double(double)>;

// Wave along the lower edge of the top layer. It is zero at both cell edges and symmetric, so tiles
// meet whatever stands beside them.
double fringe(Season season, double x) {
    // Wraps x into 0..64, negatives included, because the ground bands are drawn a little past the
    // cell: x = -2 gives fmod -2, then 62, the same phase as the neighbour's column 62.
    const double u = std::fmod(std::fmod(x, kCell) + kCell, kCell);
    switch (season) {
    case Season::Spring: { // pointed grass
        // A tooth is 16 px wide, so four fit the cell: u = 0 gives depth 0, u = 8 gives t = 1 and
        // the full 5, u = 12 gives t = 1.5 and 2.5.
        const double t = std::fmod(u, 16.0) / 8.0;
        return 5.0 * (1.0 - std::abs(t - 1.0));
    }
    case Season::Summer: { // soft ripples of sand
        // Zero at u = 0, 32 and 64, with a crest of 4 at 16 and 48. Squaring keeps the wave from
        // going negative and flattens it at the cell edges, so it joins the next tile without a
        // kink.
        const double s = std::sin(std::numbers::pi * u / 32.0);
        return 4.0 * s * s;
    }
    case Season::Autumn: // round lobes of fallen leaves
        // Taking the absolute value turns each half wave into a lobe, so there are four of them, 5
        // px deep at u = 8, 24, 40 and 56.
        return 5.0 * std::abs(std::sin(std::numbers::pi * u / 16.0));
    case Season::Winter: { // narrow drips of snow
        // Three half waves fit the cell, so the edges stay at zero. The fourth power removes the
        // sign and narrows each drip: where s is 0.5 the depth is only 8 * 0.0625 = 0.5.
        const double s = std::sin(3.0 * std::numbers::pi * u / 64.0);
        return 8.0 * s * s * s * s;
    }
    }
    return 0.0;
}

// On a 45-degree slope a vertical depth looks thinner than on flat ground; the layers thicken toward
// the middle of the slope and keep the flat depth at the cell edges, where they meet flat tiles.
double slopeBoost(double x) {
    // Ramps up over the first 16 px and down over the last 16: x = 8 gives 0.5, x = 16 to 48 gives
    // 1. The clamp also holds it at 0 for x outside the cell, where the minimum is negative.
    return std::clamp(std::min(x, kCell - x) / 16.0, 0.0, 1.0);
}

// Depth of the top layer measured straight down from the surface. In the middle of a slope the
// base is 18 + 7 = 25, which across a 45-degree line looks like 25 / 1.41, about 17.7, close to
// the flat 18. At x = 0 and x = 64 slope and flat both give exactly 18.
double bandDepth(Season season, double x, bool slope) {
    return kBand + fringe(season, x) + (slope ? 7.0 * slopeBoost(x) : 0.0);
}

// Works like bandDepth for the dark edge: 4 + 1.6 = 5.6 vertically is about 4 px measured across
// the slope, so the line keeps its apparent weight.
double outlineDepth(double x, bool slope) {
    return kOutline + (slope ? 1.6 * slopeBoost(x) : 0.0);
}

// Takes both edges as functions so that a layer can be written as a surface line plus a depth.
// Layers are stacked by painting order, each call covering what lies under it.
void fillBetween(Painter& p, const Profile& top, const Profile& bottom, double x0, double x1, Color color) {
    p.fill([&] { p.band(top, bottom, x0, x1); }, color);
}

// Small pebbles scattered in the earth, kept clear of the cell edges so that no pebble is cut.
void paintPebbles(Painter& p, const SeasonPalette& pal) {
    struct Speck {
        double x, y, rx, ry;
    };
    // Some of these sit high in the cell, at y = 9, 12 and 17. On a flat ground tile the top layer
    // and its shadow hide those, while the plain earth tile shows the whole set.
    constexpr Speck specks[] = {
        {14, 41, 3.4, 2.6}, {36, 51, 2.8, 2.2}, {50, 36, 2.6, 2.0}, {53, 55, 3.2, 2.4}, {11, 57, 2.0, 1.6},
        {28, 31, 2.2, 1.8}, {22, 12, 2.4, 1.9}, {45, 17, 2.0, 1.6}, {9, 24, 1.8, 1.5},  {56, 9, 1.6, 1.3}};
    for (const Speck& s : specks) {
        // The dark copy goes first and 1 px lower, so the pebble painted over it leaves a thin
        // shadow along its lower side.
        p.fill([&] { p.ellipse(s.x, s.y + 1.0, s.rx, s.ry); }, pal.earthDark);
        p.fill([&] { p.ellipse(s.x, s.y, s.rx, s.ry); }, pal.pebble);
    }
}

// Season details sprinkled on the top layer, away from the cell edges.
void paintTopDetails(Painter& p, const SeasonPalette& pal, Season season, const Profile& s, double minX) {
    // Columns where a detail may stand; those left of `minX` are skipped. The ground tiles pass 0
    // and keep all three, while the rounded corner passes 24 and loses the one at 13, where its
    // surface curves away.
    constexpr double xs[] = {13.0, 34.0, 51.0};
    for (int i = 0; i < 3; ++i) {
        const double x = xs[i];
        if (x < minX) {
            continue;
        }
        // Places the detail 11 px under the surface, or 9 for the middle one so that the row looks
        // less regular. Both lie between the 4 px outline and the 18 px bottom of the top layer,
        // and follow a slope because they start from s(x).
        const double y = s(x) + 11.0 + (i == 1 ? -2.0 : 0.0);
        switch (season) {
        case Season::Spring:
            p.line({x - 2.5, y + 2.0}, {x - 1.0, y - 3.0}, pal.topLight, 2.0);
            p.line({x + 1.5, y + 2.0}, {x + 2.5, y - 2.0}, pal.topLight, 2.0);
            break;
        case Season::Summer:
            p.fill([&] { p.circle(x, y, 1.4); }, pal.topDark);
            p.fill([&] { p.circle(x + 5.0, y + 3.0, 1.0); }, pal.topDark);
            break;
        case Season::Autumn: {
            const Color leaf = (i % 2 == 0) ? pal.accentA : pal.accentB;
            p.fill([&] { p.ellipse(x, y, 4.0, 2.2, i == 1 ? 0.5 : -0.6); }, leaf);
            break;
        }
        case Season::Winter:
            p.fill([&] { p.circle(x, y, 1.5); }, pal.topDark);
            p.fill([&] { p.circle(x + 6.0, y - 3.0, 1.0); }, pal.topDark.mix(pal.top, 0.4));
            break;
        }
    }
}

// Ground whose walkable surface is y = s(x): earth, pebbles, shadow, top layer, highlight, outline.
// Every tile that shows a piece of ground paints it from the same surface line in its own cell
// coordinates, so a slope and the fill tile under it draw one continuous layer.
void paintGround(Painter& p, const SeasonPalette& pal, Season season, const Profile& s, bool slope) {
    // Lower edges of the top layer and of the outline. Both add a vertical depth to the same
    // surface, so the fills below share their borders exactly and leave no gap between layers.
    const auto band = [&](double x) { return s(x) + bandDepth(season, x, slope); };
    const auto line = [&](double x) { return s(x) + outlineDepth(x, slope); };
    // The strips run 2 px past both sides so that their vertical ends fall outside the cell.
    // Ending them at 0 and 64 would put softened ends into the very columns that have to match the
    // neighbour.
    const double x0 = -2.0;
    const double x1 = kCell + 2.0;
    const auto state = p.saved();
    // Keeps everything above the surface transparent, so the layers below need not follow it
    // themselves. In the tile beneath a slope the surface lies above the cell and the clip lets
    // the whole cell through.
    p.clip([&] {
        p.band(
            s, [](double) { return kCell + 8.0; }, x0, x1);
    });
    // Starts a full cell above the top and ends a full cell below the bottom, enough for surfaces
    // that run from 64 px above the cell to its lower edge.
    p.fill([&] { p.roundedRect(-4, -kCell, kCell + 8, 3 * kCell, 0); }, pal.earth);
    paintPebbles(p, pal);
    // The order from here matters: the shadow covers pebbles that reach up, the top layer covers
    // the shadow's upper border, and the outline comes last so that neither highlight nor details
    // show over it.
    fillBetween(
        p, band, [&](double x) { return band(x) + kShadow; }, x0, x1, pal.earthDark);
    fillBetween(p, s, band, x0, x1, pal.top);
    fillBetween(
        p, line, [&](double x) { return line(x) + kHighlight; }, x0, x1, pal.topLight);
    paintTopDetails(p, pal, season, s, 0.0);
    fillBetween(p, s, line, x0, x1, pal.ink);
}

// The top-left corner of a ground block: the surface rounds down into a vertical left edge.
void paintCornerLeft(Painter& p, const SeasonPalette& pal, Season season) {
    constexpr double r = 20.0;
    // A quarter circle of radius 20 centred at (20, 20), continued by the flat top. At x = 0 it
    // gives 20, at x = 8 it gives 20 - sqrt(400 - 144) = 4, and at x = 20 it reaches 0.
    const Profile s = [](double x) {
        if (x >= r) {
            return 0.0;
        }
        const double dx = r - x;
        // The lower bound of 0 keeps the square root defined should x fall below 0, where dx
        // exceeds the radius.
        return r - std::sqrt(std::max(0.0, r * r - dx * dx));
    };
    const auto band = [&](double x) { return s(x) + bandDepth(season, x, false); };
    // Only the right side runs past the cell, since it continues into another tile. The left side
    // is an exposed edge and ends at x = 0.
    const double x1 = kCell + 2.0;
    const auto state = p.saved();
    p.clip([&] {
        p.band(
            s, [](double) { return kCell + 8.0; }, 0.0, x1);
    });
    p.fill([&] { p.roundedRect(-4, -4, kCell + 8, kCell + 8, 0); }, pal.earth);
    paintPebbles(p, pal);
    fillBetween(
        p, band, [&](double x) { return band(x) + kShadow; }, 0.0, x1, pal.earthDark);
    fillBetween(p, s, band, 0.0, x1, pal.top);
    // Begins at x = 4, the inner side of the left outline, so the light strip does not run under
    // the vertical edge.
    fillBetween(
        p, [&](double x) { return s(x) + kOutline; }, [&](double x) { return s(x) + kOutline + kHighlight; },
        kOutline, x1, pal.topLight);
    paintTopDetails(p, pal, season, s, r + 4.0);
    // Outline: the flat top, the rounded corner, then straight down the left side.
    fillBetween(
        p, s, [&](double x) { return s(x) + kOutline; }, r, x1, pal.ink);
    // The stroke is centred on the rounded edge and twice as wide as the outline. The clip cuts
    // off its outer half, which leaves 4 px inside and matches the straight parts.
    p.stroke(
        [&] {
            // Starts a fresh subpath, because cairo would otherwise draw a line from the current
            // point to the start of the arc.
            cairo_new_sub_path(p.context());
            cairo_arc(p.context(), r, r, r, std::numbers::pi, 1.5 * std::numbers::pi);
        },
        pal.ink, 2.0 * kOutline);
    // Starts at y = 19, 1 px above the end of the arc, so no hairline shows where they meet. It
    // also runs past the cell's bottom to carry the line cleanly into the tile below.
    p.fill([&] { p.roundedRect(-2, r - 1, kOutline + 2, kCell, 0); }, pal.ink);
}

// The left side of a ground block under its corner.
void paintEdgeLeft(Painter& p, const SeasonPalette& pal) {
    // The dark strip has the same width and position as the vertical edge of the corner tile. It
    // runs 1 px past the top and the bottom, so stacked copies form one unbroken line.
    const auto state = p.saved();
    p.clip([&] { p.roundedRect(0, 0, kCell, kCell, 0); });
    p.fill([&] { p.roundedRect(0, 0, kCell, kCell, 0); }, pal.earth);
    paintPebbles(p, pal);
    p.fill([&] { p.roundedRect(0, -1, kOutline, kCell + 2, 0); }, pal.ink);
}

// Paints `paint` mirrored left to right within the cell.
template <typename Paint> void mirrored(Painter& p, Paint paint) {
    // Maps x to 64 - x: the origin moves to the cell's right edge, then the axis is flipped, so x
    // = 10 lands at 54. With the two calls swapped the picture would land outside the cell.
    const auto state = p.saved();
    p.translate(kCell, 0);
    p.scale(-1, 1);
    paint();
}

// A one-way ledge in the top quarter of the cell; its top edge is the cell's top edge.
void paintLedge(Painter& p, const SeasonPalette& pal, Season season, bool leftEnd, bool rightEnd) {
    constexpr double top = 1.75;
    constexpr double bottom = 17.0;
    // An end stops 3 px inside the cell, while an open side starts 12 px outside it. The corner
    // radius is 7.5, so at -12 the rounding is over by x = -4.5 and the cell shows only straight
    // edges that continue in the next tile.
    const double x0 = leftEnd ? 3.0 : -12.0;
    const double x1 = rightEnd ? kCell - 3.0 : kCell + 12.0;
    // One path serves the fill, the inner clip and the final outline, so the three cannot drift
    // apart.
    const auto path = [&] { p.roundedRect(x0, top, x1 - x0, bottom - top, 7.5); };
    const auto state = p.saved();
    p.clip([&] { p.roundedRect(0, 0, kCell, kCell, 0); });

    if (season == Season::Winter) {
        // Icicles hang under the ice, behind the ledge's outline.
        const auto icicle = [&](double x, double length) {
            // The base lies 3 px above the ledge's underside and is covered when the ledge is
            // painted afterwards, so the icicle seems to grow from behind it. A length of 10 puts
            // the tip at y = 27.
            p.flat(
                [&] {
                    p.roundedPolygon({{x - 5, bottom - 3}, {x + 5, bottom - 3}, {x, bottom + length}}, 2.0);
                },
                pal.plank);
        };
        // On an end tile the icicle moves inward, 22 instead of 18 here and 40 instead of 45 on
        // the other side, to stay away from the rounded end.
        icicle(leftEnd ? 22.0 : 18.0, 10.0);
        icicle(rightEnd ? 40.0 : 45.0, 7.0);
    }
    // The outline is switched off here and drawn at the end of the function, after the surface
    // details, so that they cannot cover it.
    p.body(path, pal.plank, {.shade = 0.2, .shadeDepth = 4.0, .highlight = 0.0, .outline = false});
    {
        // This scope limits the clip to the details. It has to close before the outline is drawn,
        // or the part of the line outside the path would be cut away.
        const auto inside = p.saved();
        p.clip(path);
        // Details keep 7 px from a real end, which gives 10 and 54. On an open side the values
        // become -5 and 69, so lines that use them run across the cell border.
        const double l = x0 + 7.0;
        const double r = x1 - 7.0;
        switch (season) {
        case Season::Spring:
        case Season::Autumn:
            p.line({l, 6.0}, {r, 6.0}, pal.plankLight, 2.5);
            // Two grain lines with a gap from 28 to 40. On a middle piece they cover 1 to 28 and
            // 40 to 65; on a left end the first is shortened to 16 to 28, on a right end the
            // second to 40 to 50.
            p.line({l + 6.0, 11.5}, {std::min(r, 28.0), 11.5}, pal.plankDark, 1.6);
            p.line({std::max(l, 40.0), 11.5}, {r - 4.0, 11.5}, pal.plankDark, 1.6);
            // The joint between two boards appears on middle pieces only; an end piece gets a nail
            // near its rounded side instead.
            if (!leftEnd && !rightEnd) {
                p.line({34.0, 3.5}, {34.0, bottom - 2.0}, pal.plankDark, 2.0);
            }
            if (leftEnd) {
                p.fill([&] { p.circle(x0 + 7.0, 9.5, 1.9); }, pal.plankDark.darker(0.3));
            }
            if (rightEnd) {
                p.fill([&] { p.circle(x1 - 7.0, 9.5, 1.9); }, pal.plankDark.darker(0.3));
            }
            break;
        case Season::Summer:
            // Bamboo: a glossy stripe and two knots per cell.
            p.line({l, 6.0}, {r, 6.0}, pal.plankLight, 2.5);
            for (const double x : {20.0, 46.0}) {
                if (x > x0 + 4.0 && x < x1 - 4.0) {
                    p.line({x, 3.0}, {x, bottom - 1.5}, pal.plankDark, 2.4);
                    p.line({x + 2.5, 4.5}, {x + 2.5, bottom - 3.5}, pal.plankLight, 1.4);
                }
            }
            break;
        // The snow's lower edge is at 6.5 on both cell sides, where the fringe is zero, so
        // neighbouring caps meet; at a drip it reaches 6.5 + 4 = 10.5. Its upper edge lies above
        // the cell and is trimmed by the ledge's own shape.
        case Season::Winter:
            // A cap of snow on the ice.
            fillBetween(
                p, [](double) { return -2.0; },
                [&](double x) { return 6.5 + 0.5 * fringe(Season::Winter, x); }, -2.0, kCell + 2.0, pal.top);
            p.line({l + 4.0, 11.5}, {l + 12.0, 11.5}, pal.plankLight, 2.0);
            p.line({r - 14.0, 12.5}, {r - 8.0, 12.5}, pal.plankLight, 2.0);
            break;
        }
    }
    p.outline(path);
}

// A breakable brick block that fills its cell; neighbours' outlines make the mortar between blocks.
void paintBrick(Painter& p, const SeasonPalette& pal) {
    constexpr double e = 1.75;
    const auto path = [&] { p.roundedRect(e, e, kCell - 2 * e, kCell - 2 * e, 6.0); };
    p.body(path, pal.brick, {.shade = 0.2, .shadeDepth = 5.0, .highlight = 0.0, .outline = false});
    {
        // The mortar lines run from one cell border to the other, and this clip trims them to the
        // rounded block. It ends with the scope, before the outline is drawn.
        const auto inside = p.saved();
        p.clip(path);
        const Color mortar = pal.brick.darker(0.45);
        // Two rows of 32 px. The upper row is split at 32 and the lower at 16 and 48, which
        // staggers the joints.
        p.line({0, 32}, {kCell, 32}, mortar, 3.0);
        p.line({32, 0}, {32, 32}, mortar, 3.0);
        p.line({16, 32}, {16, kCell}, mortar, 3.0);
        p.line({48, 32}, {48, kCell}, mortar, 3.0);
        // A glint along the top of each brick.
        for (const auto& [a, b] : {std::pair{8.0, 26.0}, {38.0, 56.0}}) {
            p.line({a, 8.0}, {b, 8.0}, pal.brickMortar, 2.5);
        }
        // Glints of the lower row, 7 px under the mortar line: a long one on the middle brick and
        // a short one on each half brick, placed as mirror images about x = 32.
        p.line({22.0, 39.0}, {42.0, 39.0}, pal.brickMortar, 2.5);
        p.line({54.0, 39.0}, {57.0, 39.0}, pal.brickMortar, 2.5);
        p.line({7.0, 39.0}, {10.0, 39.0}, pal.brickMortar, 2.5);
    }
    p.outline(path);
}

// A stone block for walls.
void paintWallBlock(Painter& p, const SeasonPalette& pal) {
    constexpr double e = 1.75;
    const auto path = [&] { p.roundedRect(e, e, kCell - 2 * e, kCell - 2 * e, 7.0); };
    p.body(path, pal.stone, {.shade = 0.25, .shadeDepth = 6.0, .highlight = 0.0, .outline = false});
    {
        const auto inside = p.saved();
        p.clip(path);
        // Light strips along the top and the left side only, which makes the block look lit from
        // the upper left.
        p.line({10.0, 8.5}, {46.0, 8.5}, pal.stone.lighter(0.45), 3.0);
        p.line({8.5, 10.0}, {8.5, 30.0}, pal.stone.lighter(0.45), 3.0);
        // The crack and its branch share the point (46, 27); move it in both lines or they come
        // apart.
        p.polyline({{40, 18}, {46, 27}, {42, 36}}, pal.stoneDark, 2.2);
        p.polyline({{46, 27}, {53, 30}}, pal.stoneDark, 2.2);
        p.polyline({{18, 44}, {24, 50}}, pal.stoneDark, 2.0);
        p.fill([&] { p.circle(26, 24, 2.0); }, pal.stoneDark);
        p.fill([&] { p.circle(50, 49, 1.6); }, pal.stoneDark);
    }
    p.outline(path);
}

// Season colours for wood that is wood in every season (posts, signs, stumps).
constexpr Color kWood = Color::hex(0xc98a4f);
constexpr Color kWoodDark = Color::hex(0x8f5a31);
constexpr Color kWoodCut = Color::hex(0xf0cd92);

// The cut is an ellipse centred on the trunk's upper edge at y = 33. It spans 14.5 to 49.5,
// slightly wider than the trunk's 15 to 49, and is painted later, so it hides that straight edge.
void paintStump(Painter& p, Color bark, Color cut, Color barkDark) {
    p.body(
        [&] {
            p.roundedPolygon({{8, kGround}, {14, 54}, {15, 33}, {49, 33}, {50, 54}, {56, kGround}}, 3.0);
        },
        bark, {.shade = 0.22, .shadeDepth = 5.0, .highlight = 0.0});
    p.line({24, 42}, {24, 56}, barkDark, 2.0);
    p.line({40, 40}, {40, 52}, barkDark, 2.0);
    p.flat([&] { p.ellipse(32, 33, 17.5, 6.0); }, cut);
    p.stroke([&] { p.ellipse(32, 33, 10.0, 3.2); }, barkDark.withAlpha(0.6), 1.6);
}

// The low obstacle the runner hops over: painted about half a unit high on the cell's bottom.
void paintObstacle(Painter& p, const SeasonPalette& pal, Season season) {
    switch (season) {
    case Season::Spring:
        paintStump(p, kWood, kWoodCut, kWoodDark);
        // A leaf on a sprig above the cut. The stem is drawn after it and ends at (42, 25), within
        // the leaf, so the two look attached.
        p.body([&] { p.ellipse(44, 23, 6.0, 3.2, -0.6); }, pal.foliage, {.highlight = 0.0});
        p.line({40, 30}, {42, 25}, pal.foliageDark, 2.0);
        break;
    case Season::Summer:
        p.body(
            [&] {
                p.roundedPolygon({{6, kGround}, {10, 44}, {22, 31}, {42, 30}, {55, 40}, {58, kGround}}, 9.0);
            },
            pal.stone, {.shade = 0.25, .shadeDepth = 7.0, .highlight = 0.5});
        p.polyline({{36, 40}, {40, 47}, {37, 53}}, pal.stoneDark, 2.0);
        break;
    case Season::Autumn:
        // Same stump shape as in spring with its own browns, plus a fallen leaf lying on the cut
        // instead of a sprig.
        paintStump(p, Color::hex(0x8e5a34), Color::hex(0xe2b27a), Color::hex(0x5e3a20));
        p.body([&] { p.ellipse(22, 29, 6.0, 3.0, 0.5); }, pal.accentA, {.highlight = 0.0});
        break;
    case Season::Winter:
        // The mound goes first so that the snowball, whose lower edge is at y = 60, sits in front
        // of it and looks sunk into the snow.
        p.body([&] { p.ellipse(32, 57, 27.0, 6.0); }, pal.top, {.shade = 0.15, .highlight = 0.0});
        p.body([&] { p.circle(32, 41, 19.0); }, pal.top, {.shade = 0.3, .shadeDepth = 6.0, .highlight = 0.0});
        p.fill([&] { p.circle(25, 34, 3.0); }, pal.topDark.withAlpha(0.7));
        break;
    }
}

// --- decorations: each stands on the cell's bottom edge -------------------------------------------

void paintTuft(Painter& p, Color grass) {
    // One zigzag polygon makes all the blades: tips at x = 12, 24, 36 and 48 with notches between
    // them. The small corner radius keeps the tips pointed; a larger one would blunt them.
    p.body(
        [&] {
            p.roundedPolygon({{14, kGround},
                              {12, 40},
                              {21, 51},
                              {24, 30},
                              {31, 48},
                              {36, 26},
                              {40, 49},
                              {48, 36},
                              {50, kGround}},
                             1.5);
        },
        grass, {.shade = 0.2, .shadeDepth = 5.0, .highlight = 0.0});
}

// `top` is the y of the blossom's centre, not of its upper edge. The petals reach up to 1.3 *
// `size` above it, so a centre at 26 with size 10 comes up to y = 13. Keep that sum inside the
// cell when placing a flower.
void paintFlower(Painter& p, double x, double top, Color petal, Color centre, Color stem, double size) {
    // A wide ink line under a narrow coloured one leaves a border of (5.5 - 2.5) / 2 = 1.5 px on
    // each side of the stem.
    p.line({x, kGround}, {x, top + size}, p.ink(), 5.5);
    p.line({x, kGround}, {x, top + size}, stem, 2.5);
    p.body([&] { p.ellipse(x + 6, kGround - 9, 6.0, 3.0, -0.5); }, stem, {.shade = 0.0, .highlight = 0.0});
    const auto petals = [&] {
        for (int i = 0; i < 5; ++i) {
            // Petals are 72 degrees apart; subtracting a quarter turn points the first one
            // straight up, since y grows downward.
            const double a = i * 2.0 * std::numbers::pi / 5.0 - std::numbers::pi / 2.0;
            p.circle(x + std::cos(a) * size * 0.75, top + std::sin(a) * size * 0.75, size * 0.55);
        }
    };
    // The petals overlap, so outlining them one by one would draw lines across the blossom.
    // Putting the outline behind and filling over it leaves just the outer contour. The centre
    // disc then covers the small gap left where the petals meet.
    p.outlineBehind(petals);
    p.fill(petals, petal);
    p.flat([&] { p.circle(x, top, size * 0.42); }, centre);
}

// Three circles form the crown, and a rectangle fills the gaps between them and gives a flat base
// on the ground line. They overlap within a single path, hence the `compound` flag, which no other
// body here sets.
void paintBush(Painter& p, Color leaves) {
    p.body(
        [&] {
            p.circle(20, 46, 14.0);
            p.circle(44, 46, 14.0);
            p.circle(32, 36, 17.0);
            p.roundedRect(8, 44, 48, kGround - 44, 4.0);
        },
        leaves, {.shade = 0.22, .shadeDepth = 6.0, .highlight = 0.4, .compound = true});
}

// Offsets are measured from (`x`, kGround) and multiplied by `scale`, so the mushroom grows upward
// and its foot stays on the ground. At scale 1 the stem is 18 px tall and the cap's flat side lies
// at 16, which hides the top 2 px of the stem.
void paintMushroom(Painter& p, double x, double scale, Color cap, Color spots, bool spotted) {
    const double s = scale;
    p.body([&] { p.roundedRect(x - 6 * s, kGround - 18 * s, 12 * s, 18 * s, 4 * s); }, Color::hex(0xfff1dc),
           {.shade = 0.15, .highlight = 0.0});
    const auto capPath = [&] {
        cairo_t* cr = p.context();
        cairo_new_sub_path(cr);
        // From pi to 2 pi the arc passes over the top, because y points down. Closing the path
        // then draws the flat underside.
        cairo_arc(cr, x, kGround - 16 * s, 16 * s, std::numbers::pi, 2.0 * std::numbers::pi);
        cairo_close_path(cr);
    };
    p.body(capPath, cap, {.shade = 0.2, .shadeDepth = 4.0 * s, .highlight = 0.0});
    if (spotted) {
        const auto inside = p.saved();
        p.clip(capPath);
        p.fill([&] { p.circle(x - 7 * s, kGround - 24 * s, 3.2 * s); }, spots);
        p.fill([&] { p.circle(x + 5 * s, kGround - 27 * s, 2.6 * s); }, spots);
        p.fill([&] { p.circle(x + 10 * s, kGround - 20 * s, 2.0 * s); }, spots);
    }
    // Drawn after the spots so that the cap's line stays on top of them.
    p.outline(capPath);
}

// `height` is the distance from the ground line to the flat top; the left and right shoulders
// follow at 0.6 and 0.55 of it, which keeps the rock uneven. Moss, leaf and snow on the rocks use
// fixed coordinates in the season functions, so a new height means moving them too.
void paintRock(Painter& p, Color stone, double height) {
    p.body(
        [&] {
            p.roundedPolygon({{10, kGround},
                              {13, kGround - height * 0.6},
                              {24, kGround - height},
                              {44, kGround - height},
                              {54, kGround - height * 0.55},
                              {56, kGround}},
                             7.0);
        },
        stone, {.shade = 0.25, .shadeDepth = 5.0, .highlight = 0.5});
}

// The post starts at y = 26, behind the board that ends at 32 and is painted over it. The snow
// lies along the board's upper edge and comes last; only the winter set asks for it.
void paintSign(Painter& p, bool snow) {
    p.body([&] { p.roundedRect(28, 26, 8, kGround - 26, 2.0); }, kWood, {.shade = 0.2, .highlight = 0.0});
    const auto board = [&] { p.roundedPolygon({{10, 12}, {44, 12}, {56, 22}, {44, 32}, {10, 32}}, 3.0); };
    p.body(board, kWood, {.shade = 0.2, .shadeDepth = 3.5, .highlight = 0.0});
    p.line({16, 20}, {38, 20}, kWoodDark, 2.0);
    p.line({16, 25}, {32, 25}, kWoodDark, 2.0);
    if (snow) {
        p.flat(
            [&] {
                p.roundedPolygon({{9, 14}, {9, 9}, {44, 8}, {50, 14}, {44, 15}, {20, 16}}, 3.0);
            },
            Color::hex(0xffffff));
    }
}

void paintSpringDecoration(Painter& p, const SeasonPalette& pal, int index) {
    switch (index) {
    case 0:
        paintFlower(p, 32, 26, pal.accentA, pal.accentB, pal.foliageDark, 10.0);
        break;
    case 1:
        paintFlower(p, 22, 36, pal.accentB, Color::hex(0xff9f43), pal.foliageDark, 7.5);
        paintFlower(p, 43, 30, pal.accentC, pal.accentB, pal.foliageDark, 8.0);
        break;
    case 2:
        paintTuft(p, pal.top);
        break;
    case 3:
        paintBush(p, pal.foliage);
        for (const Point c : {Point{22, 40}, Point{36, 30}, Point{44, 46}, Point{30, 50}}) {
            p.flat([&] { p.circle(c.x, c.y, 3.4); }, pal.accentA);
        }
        break;
    case 4:
        paintMushroom(p, 32, 1.2, Color::hex(0xf25a4f), Color::hex(0xffffff), true);
        break;
    case 5: // two tulips
        // Naming std::tuple in the first entry is enough, since the list takes its element type
        // from there.
        for (const auto& [x, top, color] : {std::tuple{22.0, 30.0, pal.accentA}, {42.0, 36.0, pal.accentB}}) {
            p.line({x, kGround}, {x, top}, p.ink(), 5.5);
            p.line({x, kGround}, {x, top}, pal.foliageDark, 2.5);
            p.body(
                [&] {
                    // Three tips at x - 7, x and x + 7 form the cup. Its base reaches 2 px below
                    // `top`, where the stem ends, so the end of the stem is hidden.
                    p.roundedPolygon({{x - 7, top - 10},
                                      {x - 3, top - 5},
                                      {x, top - 11},
                                      {x + 3, top - 5},
                                      {x + 7, top - 10},
                                      {x + 6, top + 2},
                                      {x - 6, top + 2}},
                                     2.0);
                },
                color, {.shade = 0.2, .highlight = 0.0});
        }
        break;
    case 6:
        // The height of 24 puts the rock's top at 38.25, and the moss curve below starts at 37 in
        // the middle to lie over that edge.
        paintRock(p, pal.stone, 24.0);
        fillBetween(
            p, [](double x) { return 37.0 + 0.02 * (x - 32) * (x - 32); },
            [](double x) { return 43.0 + 2.0 * std::sin(x * 0.6); }, 16, 48, pal.foliage);
        break;
    default:
        paintSign(p, false);
        break;
    }
}

void paintSummerDecoration(Painter& p, const SeasonPalette& pal, int index) {
    switch (index) {
    case 0: { // sunflower
        p.line({32, kGround}, {32, 24}, p.ink(), 6.0);
        p.line({32, kGround}, {32, 24}, pal.foliageDark, 3.0);
        p.body([&] { p.ellipse(40, 46, 7.0, 3.5, -0.5); }, pal.foliage, {.shade = 0.0, .highlight = 0.0});
        const auto petals = [&] {
            for (int i = 0; i < 10; ++i) {
                // Ten petals, 36 degrees apart, each turned by its own angle so that its long side
                // points outward. They extend from 5 to 17 px from the centre, and the disc of
                // radius 8 covers their inner ends.
                const double a = i * 2.0 * std::numbers::pi / 10.0;
                p.ellipse(32 + std::cos(a) * 11.0, 20 + std::sin(a) * 11.0, 6.0, 3.4, a);
            }
        };
        p.outlineBehind(petals);
        p.fill(petals, pal.accentB);
        p.flat([&] { p.circle(32, 20, 8.0); }, Color::hex(0x8a4b22));
        break;
    }
    case 1: { // seashell
        const auto shell = [&] {
            cairo_t* cr = p.context();
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 32, kGround - 2);
            cairo_curve_to(cr, 10, kGround - 8, 10, 30, 32, 30);
            cairo_curve_to(cr, 54, 30, 54, kGround - 8, 32, kGround - 2);
            cairo_close_path(cr);
        };
        p.body(shell, Color::hex(0xffc9b5), {.shade = 0.2, .highlight = 0.5});
        // Ribs fan out from the hinge: the lower end uses a fifth of the offset, so dx = 12 runs
        // from x = 34.4 at the bottom to 44 at the top.
        for (const double dx : {-12.0, -6.0, 0.0, 6.0, 12.0}) {
            p.line({32 + dx * 0.2, kGround - 4}, {32 + dx, 34}, Color::hex(0xe48e78), 2.0);
        }
        break;
    }
    case 2:
        paintTuft(p, pal.foliage);
        break;
    case 3: { // palm sapling
        p.body(
            [&] {
                p.roundedPolygon({{28, kGround}, {30, 30}, {35, 30}, {38, kGround}}, 2.0);
            },
            kWood, {.shade = 0.2, .highlight = 0.0});
        // The angles are all negative, which sends the fronds upward. Each is centred on an oval
        // around the trunk's top and tilted by its own angle: -0.5 puts it near (43.4, 25.7).
        // Painting them after the trunk hides where it ends.
        for (const double a : {-2.6, -1.9, -1.2, -0.5}) {
            p.body([&] { p.ellipse(32 + std::cos(a) * 13, 30 + std::sin(a) * 9, 14.0, 4.5, a); }, pal.foliage,
                   {.shade = 0.2, .shadeDepth = 2.5, .highlight = 0.0});
        }
        break;
    }
    case 4: // starfish
        p.body([&] { p.star(32, 46, 16.0, 7.0, 5, 0.2, 3.0); }, pal.accentA,
               {.shade = 0.2, .highlight = 0.4});
        for (const Point c : {Point{32, 40}, Point{27, 47}, Point{37, 47}}) {
            p.fill([&] { p.circle(c.x, c.y, 1.4); }, Color::hex(0xffe0d0));
        }
        break;
    case 5: { // round cactus with a flower
        p.body([&] { p.roundedRect(20, 24, 24, kGround - 24, 12.0); }, pal.foliageDark.mix(pal.foliage, 0.5),
               {.shade = 0.22, .shadeDepth = 5.0, .highlight = 0.4});
        // The arm reaches x = 21 and the trunk starts at 20, so they overlap by 1 px and look
        // joined.
        p.body([&] { p.roundedRect(9, 38, 12, 16, 6.0); }, pal.foliageDark.mix(pal.foliage, 0.5),
               {.shade = 0.2, .highlight = 0.0});
        p.line({32, 30}, {32, 56}, pal.foliageDark, 1.8);
        p.flat([&] { p.star(32, 22, 6.0, 3.0, 5, 0.0, 1.5); }, pal.accentA);
        break;
    }
    case 6: // pebbles and a small shell
        p.body([&] { p.ellipse(20, kGround - 6, 10.0, 6.5); }, pal.stone, {.shade = 0.25, .highlight = 0.4});
        p.body([&] { p.ellipse(40, kGround - 5, 8.0, 5.0); }, Color::hex(0xd9e3e8),
               {.shade = 0.25, .highlight = 0.4});
        p.body([&] { p.ellipse(52, kGround - 3.5, 5.0, 3.5); }, pal.accentA.lighter(0.4),
               {.shade = 0.2, .highlight = 0.0});
        break;
    default:
        paintSign(p, false);
        break;
    }
}

void paintAutumnDecoration(Painter& p, const SeasonPalette& pal, int index) {
    switch (index) {
    case 0: { // pumpkin
        const Color orange = Color::hex(0xf3861f);
        p.body([&] { p.roundedRect(29, 18, 6, 12, 2.0); }, Color::hex(0x6f8a2a),
               {.shade = 0.0, .highlight = 0.0});
        // The three lobes together, used for one outline around the whole pumpkin. The lobes are
        // then painted singly with the middle one last, which puts it in front of the other two.
        const auto pumpkin = [&] {
            p.ellipse(22, 44, 12.0, 17.0);
            p.ellipse(42, 44, 12.0, 17.0);
            p.ellipse(32, 44, 12.0, 18.0);
        };
        p.outline(pumpkin);
        p.body([&] { p.ellipse(22, 44, 12.0, 17.0); }, orange, {.shade = 0.25, .highlight = 0.0});
        p.body([&] { p.ellipse(42, 44, 12.0, 17.0); }, orange, {.shade = 0.25, .highlight = 0.0});
        p.body([&] { p.ellipse(32, 44, 12.0, 18.0); }, orange, {.shade = 0.2, .highlight = 0.45});
        break;
    }
    case 1:
        paintMushroom(p, 22, 0.8, Color::hex(0xa0582e), Color::hex(0xf6d7a6), true);
        paintMushroom(p, 42, 1.05, Color::hex(0xc06a34), Color::hex(0xf6d7a6), false);
        break;
    case 2:
        paintTuft(p, Color::hex(0xc9a04a));
        break;
    case 3:
        paintBush(p, pal.foliage);
        for (const Point c : {Point{24, 40}, Point{40, 32}, Point{45, 48}}) {
            p.flat([&] { p.circle(c.x, c.y, 3.2); }, pal.accentA);
        }
        break;
    case 4: // two acorns
        // Sizes scale from the ground line, as with the mushrooms. The cap covers heights 16 to 26
        // times `s` and the nut ends at 22, so the cap, painted second, hides the nut's top.
        for (const auto& [x, s] : {std::pair{22.0, 1.0}, {42.0, 0.8}}) {
            p.body([&] { p.ellipse(x, kGround - 11 * s, 9 * s, 11 * s); }, Color::hex(0xc98040),
                   {.shade = 0.2, .highlight = 0.45});
            p.body([&] { p.roundedRect(x - 11 * s, kGround - 26 * s, 22 * s, 10 * s, 5 * s); },
                   Color::hex(0x7a4d2a), {.shade = 0.15, .highlight = 0.0});
            p.line({x, kGround - 26 * s}, {x + 3 * s, kGround - 31 * s}, p.ink(), 3.0);
        }
        break;
    case 5: { // leaf pile
        const Color leaves[] = {pal.accentA, pal.accentB, pal.top, pal.foliageDark, pal.top};
        const Point spots[] = {{18, 56}, {44, 56}, {30, 52}, {24, 47}, {39, 46}};
        // Colours and positions are parallel arrays of five. The positions go from the bottom of
        // the pile upward, so later leaves lie over earlier ones, and the tilt alternates between
        // neighbours in the list.
        for (int i = 0; i < 5; ++i) {
            p.body([&] { p.ellipse(spots[i].x, spots[i].y, 11.0, 5.0, (i % 2 ? 0.35 : -0.35)); }, leaves[i],
                   {.shade = 0.15, .highlight = 0.0});
        }
        break;
    }
    case 6:
        paintRock(p, pal.stone, 22.0);
        p.body([&] { p.ellipse(30, 38, 6.0, 2.8, 0.3); }, pal.accentB, {.shade = 0.0, .highlight = 0.0});
        break;
    default:
        paintSign(p, false);
        break;
    }
}

void paintWinterDecoration(Painter& p, const SeasonPalette& pal, int index) {
    const Color snow = pal.top;
    switch (index) {
    case 0: { // snowman
        p.body([&] { p.circle(32, 46, 16.0); }, snow, {.shade = 0.3, .shadeDepth = 5.0, .highlight = 0.0});
        p.body([&] { p.circle(32, 22, 11.0); }, snow, {.shade = 0.3, .shadeDepth = 4.0, .highlight = 0.0});
        // The head's lower edge at y = 33 overlaps the body's top at 30; the scarf spans 30 to 35
        // and covers that joint, so it has to follow both circles.
        p.flat([&] { p.roundedPolygon({{20, 30}, {44, 30}, {44, 35}, {20, 35}}, 2.0); }, pal.accentA);
        p.flat([&] { p.roundedPolygon({{34, 32}, {40, 32}, {42, 42}, {36, 42}}, 1.5); }, pal.accentA);
        p.flat([&] { p.roundedPolygon({{32, 21}, {44, 24}, {32, 26}}, 1.0); }, pal.accentB);
        p.fill(
            [&] {
                p.circle(28, 18, 1.8);
                p.circle(36, 18, 1.8);
                p.circle(32, 44, 1.8);
                p.circle(32, 52, 1.8);
            },
            pal.accentC);
        p.flat([&] { p.roundedRect(22, 9, 20, 4, 1.5); }, pal.accentC);
        // The crown begins at 1.75, the margin the blocks also keep from the cell border, and
        // overlaps the brim so that the two form one hat.
        p.flat([&] { p.roundedRect(26, 1.75, 12, 9, 1.5); }, pal.accentC);
        break;
    }
    case 1: // snow drift with a twig
        // The twig goes first, so that the drift painted over it buries its foot.
        p.line({38, 44}, {46, 22}, kWoodDark, 3.0);
        p.line({43, 30}, {50, 27}, kWoodDark, 2.4);
        p.body(
            [&] {
                cairo_t* cr = p.context();
                cairo_new_sub_path(cr);
                cairo_move_to(cr, 4, kGround);
                cairo_curve_to(cr, 10, 40, 26, 36, 36, 42);
                cairo_curve_to(cr, 46, 46, 56, 48, 60, kGround);
                cairo_close_path(cr);
            },
            snow, {.shade = 0.3, .shadeDepth = 5.0, .highlight = 0.0});
        break;
    case 2:
        paintTuft(p, pal.foliage.mix(pal.topDark, 0.3));
        p.flat(
            [&] {
                p.ellipse(24, 33, 4.0, 2.5);
                p.ellipse(36, 29, 4.0, 2.5);
            },
            snow);
        break;
    case 3:
        paintBush(p, pal.foliage);
        fillBetween(
            p, [](double x) { return 22.0 + 0.012 * (x - 32) * (x - 32) * 1.4; },
            [](double x) { return 28.0 + 3.0 * std::abs(std::sin(x * 0.3)); }, 12, 52, snow);
        break;
    case 4: { // small pine
        p.body([&] { p.roundedRect(28, 50, 8, kGround - 50, 1.5); }, kWood, {.shade = 0.2, .highlight = 0.0});
        // Tiers run from the lowest to the highest, each 26 px tall and starting 11 or 12 px above
        // the one before. Painted in this order, every tier overlaps the one beneath it.
        for (const auto& [top, w] : {std::pair{26.0, 21.0}, {14.0, 16.0}, {3.0, 11.0}}) {
            p.body(
                [&] {
                    p.roundedPolygon({{32 - w, top + 26}, {32, top}, {32 + w, top + 26}}, 3.0);
                },
                pal.foliage, {.shade = 0.25, .shadeDepth = 4.0, .highlight = 0.0});
            p.fill(
                [&] {
                    p.roundedPolygon({{32 - w * 0.35, top + 9}, {32, top + 1.5}, {32 + w * 0.35, top + 9}},
                                     2.0);
                },
                snow);
        }
        break;
    }
    case 5: // ice crystals
        for (const auto& [x, h, w] : {std::tuple{22.0, 30.0, 8.0}, {34.0, 44.0, 10.0}, {46.0, 24.0, 7.0}}) {
            p.body(
                [&] {
                    // `w` is both the half width and the height of the tip, which gives tips with
                    // 45-degree sides. With h = 30 and w = 8 the shoulders are 22 px above the
                    // ground.
                    p.roundedPolygon({{x - w, kGround},
                                      {x - w, kGround - h + w},
                                      {x, kGround - h},
                                      {x + w, kGround - h + w},
                                      {x + w, kGround}},
                                     2.0);
                },
                pal.plank, {.shade = 0.2, .highlight = 0.55});
        }
        break;
    case 6:
        paintRock(p, pal.stone, 26.0);
        p.flat(
            [&] {
                p.roundedPolygon({{16, 40}, {24, 34}, {44, 34}, {51, 41}, {40, 44}, {30, 41}, {22, 45}}, 3.0);
            },
            snow);
        break;
    default:
        paintSign(p, true);
        break;
    }
}

// The picture behind an index depends on the season, with two constants: index 2 is a tuft and the
// default is a signpost in all four. Keep those if level data should look alike across seasons.
void paintDecoration(Painter& p, const SeasonPalette& pal, Season season, int index) {
    switch (season) {
    case Season::Spring:
        paintSpringDecoration(p, pal, index);
        break;
    case Season::Summer:
        paintSummerDecoration(p, pal, index);
        break;
    case Season::Autumn:
        paintAutumnDecoration(p, pal, index);
        break;
    case Season::Winter:
        paintWinterDecoration(p, pal, index);
        break;
    }
}

void paintTile(Painter& p, const SeasonPalette& pal, Season season, int id) {
    // The two lines are the same slope seen from two cells, 64 px apart. At x = 16 the slope's
    // surface is at y = 48 and the spring top layer ends at 48 + 25 = 73, past the cell's bottom;
    // the tile below puts its surface at -16 and paints the remaining 9 px.
    const auto slopeUp = [](double x) { return kCell - x; };
    const auto underSlopeUp = [](double x) { return -x; };
    switch (id) {
    case 0:
        paintGround(
            p, pal, season, [](double) { return 0.0; }, false);
        break;
    case 1:
        p.fill([&] { p.roundedRect(0, 0, kCell, kCell, 0); }, pal.earth);
        paintPebbles(p, pal);
        break;
    case 2:
        paintCornerLeft(p, pal, season);
        break;
    case 3:
        // Right-hand variants are mirrored instead of painted separately, so a change to the left
        // one carries over. This joins up because the fringe is symmetric.
        mirrored(p, [&] { paintCornerLeft(p, pal, season); });
        break;
    case 4:
        paintEdgeLeft(p, pal);
        break;
    case 5:
        mirrored(p, [&] { paintEdgeLeft(p, pal); });
        break;
    case 6:
        paintGround(p, pal, season, slopeUp, true);
        break;
    case 7:
        mirrored(p, [&] { paintGround(p, pal, season, slopeUp, true); });
        break;
    case 8:
        paintGround(p, pal, season, underSlopeUp, true);
        break;
    case 9:
        mirrored(p, [&] { paintGround(p, pal, season, underSlopeUp, true); });
        break;
    case 10:
        paintLedge(p, pal, season, false, false);
        break;
    case 11:
        paintLedge(p, pal, season, true, false);
        break;
    case 12:
        paintLedge(p, pal, season, false, true);
        break;
    case 13:
        paintBrick(p, pal);
        break;
    case 14:
        paintObstacle(p, pal, season);
        break;
    case 15:
        paintWallBlock(p, pal);
        break;
    default:
        // Ids from 16 on are decorations numbered from 0, so id 18 becomes index 2.
        paintDecoration(p, pal, season, id - 16);
        break;
    }
}

// Reads one premultiplied ARGB pixel of an image surface.
std::array<int, 4> pixelAt(cairo_surface_t* surface, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Cairo's stride counts bytes and may exceed the width times four, so the row offset is added
    // to the byte pointer before the cast to 32-bit pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    const std::uint32_t v = row[x];
    // Order is alpha, red, green, blue. Shifting the whole 32-bit value instead of reading bytes
    // gives that order on any endianness.
    return {static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
            static_cast<int>(v & 0xff)};
}

} // namespace

// Must be kept in step with paintTile, which assigns the pictures to the same ids. The tiles under
// a slope, 8 and 9, count as "full" because the surface runs above their cell, so ground fills
// them. The obstacle, 14, falls through to "full" as well.
const char* TileArt::shapeOf(int id) {
    if (id == 6) {
        return "slope_up";
    }
    if (id == 7) {
        return "slope_down";
    }
    if (id >= 10 && id <= 12) {
        return "oneway";
    }
    if (id >= 16) {
        return "none";
    }
    return "full";
}

void TileArt::paint(Season season, const std::filesystem::path& artDir,
                    const std::filesystem::path& tilesetDir) const {
    const SeasonPalette& pal = seasonPalette(season);
    // Rounds up so that a partly filled last row still gets space: with 8 columns, 17 tiles would
    // give (17 + 7) / 8 = 3 rows.
    const int rows = (kTileCount + kColumns - 1) / kColumns;
    const int width = kColumns * kTileSize;
    const int height = rows * kTileSize;
    Surface sheet = makeSurface(width, height);
    cairo_t* cr = cairo_create(sheet.get());
    {
        // The inner block ends the Painter's life before the cairo context it draws through is
        // destroyed.
        Painter p(cr);
        p.setInk(pal.ink);
        for (int id = 0; id < kTileCount; ++id) {
            // The translation below is counted from the sheet's origin, so each pass relies on
            // this state being restored when the previous one ended; otherwise offsets and clips
            // would pile up.
            const auto state = p.saved();
            p.translate((id % kColumns) * kTileSize, (id / kColumns) * kTileSize);
            // Many painters draw past their cell on purpose. This clip keeps that paint out of the
            // neighbouring tiles of the sheet.
            p.clip([&] { p.roundedRect(0, 0, kTileSize, kTileSize, 0); });
            paintTile(p, pal, season, id);
        }
    }
    cairo_destroy(cr);
    // Cairo requires a flush before the pixels are read directly, which the seam check does next.
    cairo_surface_flush(sheet.get());
    checkSeams(sheet.get(), pal);
    // The file name has to match the one that writeTileset puts into its image element.
    writePng(sheet.get(), artDir / (std::string("tiles_") + pal.name + ".png"));
    writeTileset(pal, width, height, tilesetDir);
}

// Compares the touching pixel lines of each listed pair and throws std::logic_error at the first
// pair that does not fit. A new tile is checked only once its pairs are added to these tables.
void TileArt::checkSeams(cairo_surface_t* sheet, const SeasonPalette& pal) const {
    // Pairs of tiles that stand side by side in a level: (left, right) and (upper, lower).
    constexpr std::pair<int, int> beside[] = {{0, 0},   {2, 0},   {0, 3},   {2, 3},   {1, 1},  {4, 1},
                                              {1, 5},   {6, 0},   {0, 8},   {8, 1},   {1, 9},  {9, 0},
                                              {0, 7},   {6, 3},   {2, 7},   {6, 8},   {9, 7},  {10, 10},
                                              {11, 10}, {10, 12}, {11, 12}, {13, 13}, {15, 15}};
    constexpr std::pair<int, int> above[] = {{0, 1}, {1, 1}, {2, 4}, {4, 4}, {3, 5},  {5, 5},
                                             {8, 1}, {9, 1}, {6, 8}, {7, 9}, {15, 15}};
    // Same id-to-cell mapping as in paint(); a change to the layout has to be made in both places.
    const auto origin = [](int id) {
        return std::pair{(id % kColumns) * kTileSize, (id / kColumns) * kTileSize};
    };
    // Looks at the largest difference among the four channels and ignores up to 96 of 255, because
    // adjoining columns are neighbours, not copies, and edge smoothing varies. Alpha counts too,
    // so solid ground beside an empty pixel differs by 255.
    const auto differs = [](const std::array<int, 4>& a, const std::array<int, 4>& b) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
            worst = std::max(worst, std::abs(a[c] - b[c]));
        }
        return worst > 96;
    };
    const auto fail = [&](int a, int b, const char* how, int count) {
        throw std::logic_error(std::string("tiles_") + pal.name + ": tile " + std::to_string(a) +
                               " and tile " + std::to_string(b) + " do not join " + how + " (" +
                               std::to_string(count) + " pixels differ)");
    };
    // A seam may differ in a pixel or two where an outline turns a corner; more is a real break.
    constexpr int kAllowed = 3;
    for (const auto& [a, b] : beside) {
        const auto [ax, ay] = origin(a);
        const auto [bx, by] = origin(b);
        int count = 0;
        for (int y = 0; y < kTileSize; ++y) {
            // Sets the last column of the left tile against the first column of the right one, row
            // by row.
            count += differs(pixelAt(sheet, ax + kTileSize - 1, ay + y), pixelAt(sheet, bx, by + y)) ? 1 : 0;
        }
        // Three differing pixels still pass; the fourth makes the pair fail.
        if (count > kAllowed) {
            fail(a, b, "side by side", count);
        }
    }
    for (const auto& [a, b] : above) {
        const auto [ax, ay] = origin(a);
        const auto [bx, by] = origin(b);
        int count = 0;
        for (int x = 0; x < kTileSize; ++x) {
            // The same test turned by 90 degrees: the bottom row of the upper tile against the top
            // row of the lower one.
            count += differs(pixelAt(sheet, ax + x, ay + kTileSize - 1), pixelAt(sheet, bx + x, by)) ? 1 : 0;
        }
        if (count > kAllowed) {
            fail(a, b, "one above the other", count);
        }
    }
}

// Emits one tile element per id, in id order, with the shape that shapeOf gives it. paint() calls
// this last, so if it throws, the image has already been written.
void TileArt::writeTileset(const SeasonPalette& pal, int sheetWidth, int sheetHeight,
                           const std::filesystem::path& tilesetDir) const {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += std::string("<tileset version=\"1.8\" name=\"") + pal.name + "\" tilewidth=\"" +
           std::to_string(kTileSize) + "\" tileheight=\"" + std::to_string(kTileSize) + "\" tilecount=\"" +
           std::to_string(kTileCount) + "\" columns=\"" + std::to_string(kColumns) + "\">\n";
    // The path is relative to the tileset file, so the image is found only when the art directory
    // is named `art` and lies beside the tileset directory.
    xml += std::string(" <image source=\"../art/tiles_") + pal.name + ".png\" width=\"" +
           std::to_string(sheetWidth) + "\" height=\"" + std::to_string(sheetHeight) + "\"/>\n";
    for (int id = 0; id < kTileCount; ++id) {
        xml += " <tile id=\"" + std::to_string(id) +
               "\">\n  <properties>\n   <property name=\"shape\" value=\"" + shapeOf(id) +
               "\"/>\n  </properties>\n </tile>\n";
    }
    xml += "</tileset>\n";
    const std::filesystem::path file = tilesetDir / (std::string(pal.name) + ".tsx");
    // Binary mode keeps the line ends as plain newlines on every platform, so the output is the
    // same everywhere.
    std::ofstream out(file, std::ios::binary);
    out << xml;
    // A single check covers both steps: if the file did not open, the stream is already in a
    // failed state and the write leaves it so.
    if (!out) {
        throw std::runtime_error(file.string() + ": cannot write");
    }
}
