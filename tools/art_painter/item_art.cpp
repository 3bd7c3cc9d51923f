/*
 * Builds the "items" atlas: ItemArt::paint gives the atlas each sprite's name, pixel size, pivot
 * and a lambda that draws it. Most lambdas call centre first, so their paint functions work around
 * (0, 0) with y growing downwards; the checkpoint and the finish arch skip it and measure from the
 * sprite's top left corner. Shapes with inner details follow one order: fill the body without an
 * outline, clip to the same path for the details, leave the clip's scope, then outline. The ink
 * therefore lands on top of the details and is not cut in half by the clip.
 */
#include "item_art.hpp"

#include "season_palette.hpp"

#include <cmath>
#include <numbers>
#include <string>

namespace {

using shared_colors::kGold;
using shared_colors::kGoldDark;
using shared_colors::kGoldLight;
using shared_colors::kInk;

constexpr Color kBoxGold = Color::hex(0xffb02e);
constexpr Color kBoxSpent = Color::hex(0xb18b66);
constexpr Color kBrickChunk = Color::hex(0xd8694f);
constexpr Color kMetal = Color::hex(0x6c7a92);
constexpr Color kMachine = Color::hex(0x4e8ee0);
constexpr Color kFlag = Color::hex(0x25c2b0);
constexpr Color kPost = Color::hex(0xf2ede4);
constexpr Color kPostStripe = Color::hex(0xf05a5a);
constexpr Color kGlove = Color::hex(0xffffff);

// A centred canvas: the painting's origin is the middle of the sprite.
void centre(Painter& p, int w, int h) {
    // Call this before any other setInk, because it puts the ink back to kInk; the dust and the
    // coin spark choose their own ink afterwards.
    p.translate(w / 2.0, h / 2.0);
    p.setInk(kInk);
}

// One frame of a coin turning about its vertical axis; `turn` in [0, 1) is half a revolution.
void paintCoin(Painter& p, double turn) {
    // In the 44 px sprite this radius leaves 3 px on each side for the outline.
    constexpr double r = 19.0;
    // The six frames pass turn = 0, 1/6 ... 5/6, so facing runs 1, 0.87, 0.5, 0, -0.5, -0.87. A
    // turn of 1 would be the back seen full on, which is where the cycle starts over with frame 0.
    const double facing = std::cos(turn * std::numbers::pi);
    const double width = std::abs(facing);
    // Frame 3 is the one that lands here. Besides looking better than a sliver of an ellipse, the
    // separate drawing keeps the scale further down away from zero, where cairo has no invertible
    // matrix to work with.
    if (width < 0.15) {
        // Edge on: a thin milled rim.
        p.body([&] { p.roundedRect(-4.0, -r, 8.0, 2.0 * r, 4.0); }, kGoldDark,
               {.shade = 0.15, .shadeDepth = 2.0, .highlight = 0.0});
        p.line({-0.5, -r + 6.0}, {-0.5, r - 6.0}, kGoldLight, 2.0);
        return;
    }
    // The rim shows on the side turning away.
    const double side = facing > 0.0 ? 1.0 : -1.0;
    // The rim grows as the face narrows: 0 at full face, about 0.54 px in frame 1 and 2 px in
    // frame 2. The test below drops a rim too thin to see, so frame 0 has none.
    const double thickness = 4.0 * (1.0 - width);
    if (thickness > 0.5) {
        // Same size as the face but shifted sideways and painted first, so the face covers all but
        // a crescent as wide as the shift.
        p.flat([&] { p.ellipse(side * thickness, 0.0, r * width, r); }, kGoldDark);
    }
    const auto face = [&] { p.ellipse(0.0, 0.0, r * width, r); };
    // The outline waits until the details are in, see the last call of this function.
    p.body(face, kGold, {.shade = 0.0, .highlight = 0.0, .outline = false});
    {
        const auto inside = p.saved();
        p.clip(face);
        // The ring is squashed through its radius rather than by a scale, so its line stays 2.4 px
        // wide at every angle.
        p.stroke([&] { p.ellipse(0.0, 0.0, 13.5 * width, 13.5); }, kGoldDark, 2.4);
        const auto state = p.saved();
        // Squashes the star and the glint with the face and mirrors them on the coin's back: in
        // frame 4 the factor is -0.5, which takes the glint from x = -9 to 4.5. Both saved states
        // end with this block, so the outline is drawn unscaled.
        p.scale(width * side, 1.0);
        p.fill([&] { p.star(0.0, 0.5, 8.5, 3.8, 5, 0.0, 1.2); }, kGoldLight);
        p.fill([&] { p.ellipse(-9.0, -10.0, 4.0, 2.0, -0.7); }, Color::hex(0xffffff, 0.85));
    }
    p.outline(face);
}

// The inset counts from the centre along both axes; 22 puts the rivets at (±22, ±22), inside the
// box's half width of 30.25.
void paintRivets(Painter& p, double inset, Color color) {
    for (const double x : {-1.0, 1.0}) {
        for (const double y : {-1.0, 1.0}) {
            p.fill([&] { p.circle(x * inset, y * inset, 2.6); }, color);
        }
    }
}

// Waist and last star argument are fractions of the size, so sparkles of different sizes keep the
// same proportions. The edge takes the painter's current ink, which is how the coin spark gets a
// golden one.
void paintSparkle(Painter& p, double x, double y, double size, Color fill) {
    p.flat([&] { p.star(x, y, size, size * 0.36, 4, 0.0, size * 0.12); }, fill);
}

void paintBox(Painter& p, bool spent) {
    // Stops 1.75 px short of the 64 px sprite's edge, because a stroke is centred on its path and
    // its outer half would otherwise be cut off.
    constexpr double half = 32.0 - 1.75;
    const auto block = [&] { p.roundedRect(-half, -half, 2.0 * half, 2.0 * half, 9.0); };
    // A spent box has no clipped highlight, so it can take its outline straight from the body call
    // and return early. Both states use the same block path, so swapping the sprites does not
    // shift the box.
    if (spent) {
        p.body(block, kBoxSpent, {.shade = 0.22, .shadeDepth = 5.0, .highlight = 0.0});
        p.body([&] { p.roundedRect(-15.0, -15.0, 30.0, 30.0, 6.0); }, kBoxSpent.darker(0.2),
               {.shade = 0.0, .highlight = 0.0});
        paintRivets(p, 22.0, kBoxSpent.darker(0.45));
        return;
    }
    p.body(block, kBoxGold, {.shade = 0.22, .shadeDepth = 6.0, .highlight = 0.0, .outline = false});
    {
        const auto inside = p.saved();
        p.clip(block);
        // The gloss line ends short of the right corner, as if lit from the left.
        p.line({-22.0, -24.5}, {14.0, -24.5}, kGoldLight, 3.0);
    }
    p.outline(block);
    paintRivets(p, 22.0, kGoldDark.darker(0.2));
    // The surprise: a big four-point sparkle and a small one.
    paintSparkle(p, -1.0, 1.0, 17.0, Color::hex(0xffffff));
    paintSparkle(p, 13.0, -12.0, 6.5, Color::hex(0xfff6c8));
}

void paintDebris(Painter& p, int variant) {
    // The variant indexes this table unchecked and must be 0, 1 or 2, as the loop in
    // ItemArt::paint passes it. A new shape needs both the array size and that loop's limit
    // raised.
    static const std::vector<Point> shapes[3] = {
        {{-10, -8}, {6, -11}, {11, 2}, {2, 10}, {-9, 6}},
        {{-11, -4}, {-2, -10}, {10, -6}, {8, 8}, {-6, 9}},
        {{-8, -10}, {9, -8}, {7, 4}, {-3, 10}, {-10, 1}},
    };
    const auto chunk = [&] { p.roundedPolygon(shapes[variant], 2.5); };
    p.body(chunk, kBrickChunk, {.shade = 0.25, .shadeDepth = 3.0, .highlight = 0.0, .outline = false});
    {
        const auto inside = p.saved();
        p.clip(chunk);
        // Runs past the chunk on both sides and relies on the clip to trim it. The variant lowers
        // it a pixel at a time: variant 2 goes from y = 3 to y = 1.
        p.line({-12.0, 1.0 + variant}, {12.0, -1.0 + variant}, kBrickChunk.darker(0.45), 2.4);
        p.line({-5.0, -5.0}, {2.0, -6.5}, kBrickChunk.lighter(0.5), 2.0);
    }
    p.outline(chunk);
}

void paintDust(Painter& p) {
    // Three circles and a flat base overlap within a single path; the body call flags such a shape
    // as compound, as the tap hand does.
    const auto puff = [&] {
        p.circle(-12.0, 4.0, 10.0);
        p.circle(2.0, -3.0, 13.0);
        p.circle(15.0, 5.0, 9.0);
        p.roundedRect(-20.0, 4.0, 42.0, 10.0, 5.0);
    };
    const auto state = p.saved();
    p.setInk(Color::hex(0xbcb2a4, 0.9));
    p.setOutlineWidth(2.5);
    p.body(puff, Color::hex(0xf6f1e8, 0.95),
           {.shade = 0.08, .shadeDepth = 4.0, .highlight = 0.0, .compound = true});
}

void paintCoinMachine(Painter& p) {
    // The barrel points right (rotation 0); the level turns the machine for up-right or down-right.
    p.body([&] { p.roundedRect(-4.0, -12.0, 32.0, 22.0, 6.0); }, kMetal,
           {.shade = 0.25, .shadeDepth = 4.0, .highlight = 0.0});
    // Order makes the machine: the muzzle goes over the barrel's right end, and the housing,
    // painted next, covers x from -29 to 5 and so hides the barrel's left end at -4.
    p.body([&] { p.roundedRect(19.0, -14.5, 10.0, 27.0, 4.0); }, kMetal.darker(0.35),
           {.shade = 0.0, .highlight = 0.0});
    p.line({2.0, -6.5}, {16.0, -6.5}, kMetal.lighter(0.5), 2.5);
    const auto housing = [&] { p.roundedRect(-29.0, -22.0, 34.0, 48.0, 9.0); };
    p.body(housing, kMachine, {.shade = 0.25, .shadeDepth = 5.0, .highlight = 0.45});
    p.body([&] { p.circle(-12.0, 2.0, 9.0); }, kGold, {.shade = 0.2, .shadeDepth = 2.5, .highlight = 0.0});
    p.fill([&] { p.star(-12.0, 2.5, 5.0, 2.2, 5, 0.0, 0.8); }, kGoldLight);
    p.body([&] { p.roundedRect(-22.0, -17.0, 20.0, 5.0, 2.5); }, Color::hex(0x243150),
           {.shade = 0.0, .highlight = 0.0});
}

void paintCheckpoint(Painter& p, double poleX, double height) {
    // Here y counts down from the sprite's top, so the ground is near the height: 110.25 for a 112
    // px sprite, with the rest left for the outline.
    const double ground = height - 1.75;
    // The flag waves to the right of the pole.
    const auto flag = [&] {
        cairo_t* cr = p.context();
        cairo_new_sub_path(cr);
        // Starts 2 px right of the pole's middle. The pole is 3.5 px wide on each side and painted
        // later, so it hides the flag's inner edge.
        cairo_move_to(cr, poleX + 2.0, 20.0);
        // The control points lie 8 px above and then 8 px below the edge's y of 20, which gives
        // the wave; the lower edge repeats it around 50 on the way back.
        cairo_curve_to(cr, poleX + 18.0, 12.0, poleX + 30.0, 28.0, poleX + 44.0, 20.0);
        cairo_line_to(cr, poleX + 42.0, 50.0);
        cairo_curve_to(cr, poleX + 28.0, 58.0, poleX + 16.0, 42.0, poleX + 2.0, 50.0);
        cairo_close_path(cr);
    };
    p.body(flag, kFlag, {.shade = 0.2, .shadeDepth = 4.0, .highlight = 0.0});
    p.flat([&] { p.star(poleX + 23.0, 35.0, 8.5, 3.8, 5, 0.0, 1.2); }, Color::hex(0xffffff));
    p.body([&] { p.roundedRect(poleX - 3.5, 12.0, 7.0, ground - 12.0, 3.0); }, kPost,
           {.shade = 0.2, .shadeDepth = 2.0, .highlight = 0.0});
    p.body([&] { p.circle(poleX, 10.0, 6.5); }, kGold, {.shade = 0.2, .shadeDepth = 2.0, .highlight = 0.5});
    p.body([&] { p.roundedRect(poleX - 10.0, ground - 10.0, 20.0, 10.0, 4.0); }, Color::hex(0x9aa3b5),
           {.shade = 0.2, .shadeDepth = 2.5, .highlight = 0.0});
}

void paintFinishArch(Painter& p, int w, int h) {
    const double ground = h - 1.75;
    const double mid = w / 2.0;
    // Striped posts.
    for (const double x : {14.0, w - 30.0}) {
        const auto post = [&] { p.roundedRect(x, 50.0, 16.0, ground - 50.0, 5.0); };
        p.body(post, kPost, {.shade = 0.2, .shadeDepth = 3.0, .highlight = 0.0, .outline = false});
        {
            const auto inside = p.saved();
            p.clip(post);
            // For the 200 px arch the stripes start at y = 60, 86, 112, 138, 164 and 190. Each
            // overshoots the post by 2 px on both sides, so the clip gives it clean ends.
            for (double y = 60.0; y < ground; y += 26.0) {
                p.fill(
                    [&] {
                        p.polygon({{x - 2, y}, {x + 18, y - 8}, {x + 18, y + 4}, {x - 2, y + 12}});
                    },
                    kPostStripe);
            }
        }
        p.outline(post);
        p.body([&] { p.roundedRect(x - 6.0, ground - 10.0, 28.0, 10.0, 4.0); }, Color::hex(0x9aa3b5),
               {.shade = 0.2, .shadeDepth = 2.5, .highlight = 0.0});
    }
    // The arched banner, chequered like a finish line.
    const auto banner = [&] {
        cairo_t* cr = p.context();
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 4.0, 70.0);
        // With ends at y = 70 and both controls at 22, the curve's middle is at (70 + 3 * 22 + 3 *
        // 22 + 70) / 8 = 34.
        cairo_curve_to(cr, 30.0, 22.0, w - 30.0, 22.0, w - 4.0, 70.0);
        cairo_line_to(cr, w - 10.0, 86.0);
        cairo_curve_to(cr, w - 36.0, 46.0, 36.0, 46.0, 10.0, 86.0);
        cairo_close_path(cr);
    };
    p.fill(banner, Color::hex(0xffffff));
    {
        const auto inside = p.saved();
        p.clip(banner);
        // Two rows of squares that follow the arch: the banner's edges are close to parabolas.
        const auto top = [&](double x) { return 34.0 + 36.0 * std::pow((x - mid) / (mid - 4.0), 2.0); };
        // Both parabolas meet the banner's curves at the ends and in the middle: top runs from 70
        // to 34, bottom from 86 to 56. Change the curves' points and these numbers have to follow.
        const auto bottom = [&](double x) { return 56.0 + 30.0 * std::pow((x - mid) / (mid - 10.0), 2.0); };
        constexpr double kColumn = 12.0;
        for (int col = 0; col * kColumn < w; ++col) {
            const double x0 = col * kColumn;
            const double x1 = x0 + kColumn;
            for (int row = 0; row < 2; ++row) {
                // Skipped squares show the white fill underneath; column 0 gets its dark square in
                // the lower row, column 1 in the upper.
                if ((row + col) % 2 == 0) {
                    continue;
                }
                // Blends from the top edge (k = 0) to the bottom edge (k = 1). In the middle the
                // rows meet at k = 0.5, y = 45. The squares have straight sides, and the clip
                // trims what sticks out of the banner.
                const auto at = [&](double x, double k) { return top(x) + (bottom(x) - top(x)) * k; };
                const double k0 = row / 2.0;
                const double k1 = (row + 1) / 2.0;
                p.fill(
                    [&] {
                        p.polygon({{x0, at(x0, k0)}, {x1, at(x1, k0)}, {x1, at(x1, k1)}, {x0, at(x0, k1)}});
                    },
                    Color::hex(0x33304a));
            }
        }
    }
    p.outline(banner);
    // A golden star crowns the arch.
    p.body([&] { p.star(mid, 30.0, 26.0, 12.0, 5, 0.0, 3.5); }, kGold,
           {.shade = 0.22, .shadeDepth = 5.0, .highlight = 0.5});
}

void paintTapHand(Painter& p) {
    // Rings around the fingertip say "tap".
    cairo_t* cr = p.context();
    for (const double r : {12.0, 21.0}) {
        const auto ring = [&] {
            // Without a new sub-path cairo would join the arc to any current point with a straight
            // line.
            cairo_new_sub_path(cr);
            // Angles grow clockwise because y points down, so this sweep passes over the top of
            // the fingertip and stops 9 degrees above the horizontal on each side.
            cairo_arc(cr, -6.0, -34.0, r, std::numbers::pi * 1.05, std::numbers::pi * 1.95);
        };
        // A wide ink stroke under a narrower gold one leaves a 2 px dark border on both sides; the
        // padlock's shackle uses the same trick.
        p.stroke(ring, kInk, 8.0);
        p.stroke(ring, kGoldLight, 4.0);
    }
    const auto hand = [&] {
        p.roundedRect(-14.0, -38.0, 16.0, 50.0, 8.0); // index finger
        p.roundedRect(-22.0, 2.0, 46.0, 44.0, 15.0);  // palm
        p.roundedRect(0.0, -2.0, 12.0, 22.0, 6.0);    // folded fingers
        p.roundedRect(10.0, 1.0, 12.0, 22.0, 6.0);
        p.ellipse(-22.0, 16.0, 8.0, 13.0, -0.5); // thumb
    };
    p.body(hand, kGlove, {.shade = 0.15, .shadeDepth = 5.0, .highlight = 0.0, .compound = true});
    // The hand is one merged body, so these pale lines are what separates the fingers.
    p.line({-1.0, 10.0}, {-1.0, 18.0}, Color::hex(0xd7d3e6), 2.0);
    p.line({10.5, 12.0}, {10.5, 20.0}, Color::hex(0xd7d3e6), 2.0);
    p.stroke([&] { p.roundedRect(-12.0, -33.0, 12.0, 8.0, 4.0); }, Color::hex(0xd7d3e6), 2.0);
}

void paintStarIcon(Painter& p, bool on) {
    // Both states share this silhouette, so a star does not jump when it switches from off to on.
    const auto star = [&] { p.star(0.0, 3.0, 44.0, 21.0, 5, 0.0, 6.0); };
    if (on) {
        p.body(star, kGold, {.shade = 0.22, .shadeDepth = 7.0, .highlight = 0.55});
    } else {
        p.body(star, Color::hex(0x5d6180), {.shade = 0.22, .shadeDepth = 6.0, .highlight = 0.0});
        p.stroke([&] { p.star(0.0, 3.0, 30.0, 14.0, 5, 0.0, 4.0); }, Color::hex(0x7c81a3), 2.5);
    }
}

void paintHeart(Painter& p) {
    p.body([&] { p.heart(0.0, 0.0, 60.0); }, Color::hex(0xff4f6a),
           {.shade = 0.22, .shadeDepth = 6.0, .highlight = 0.55});
}

void paintPadlock(Painter& p) {
    const auto shackle = [&] {
        cairo_t* cr = p.context();
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -14.0, -4.0);
        // Goes over the top from left to right. Cairo links the current point to the arc's start,
        // which draws the left leg; the line after it draws the right one.
        cairo_arc(cr, 0.0, -16.0, 14.0, std::numbers::pi, 2.0 * std::numbers::pi);
        cairo_line_to(cr, 14.0, -4.0);
    };
    p.stroke(shackle, kInk, 13.0);
    p.stroke(shackle, Color::hex(0xc9cfdb), 6.0);
    // Starts at y = -6, above the shackle's ends at -4, so it has to be painted after them to hide
    // them.
    p.body([&] { p.roundedRect(-24.0, -6.0, 48.0, 42.0, 10.0); }, kGold,
           {.shade = 0.22, .shadeDepth = 5.0, .highlight = 0.5});
    p.fill(
        [&] {
            p.circle(0.0, 10.0, 5.5);
            p.roundedPolygon({{-3.5, 12.0}, {3.5, 12.0}, {5.0, 24.0}, {-5.0, 24.0}}, 1.5);
        },
        Color::hex(0x5a3a1a));
}

} // namespace

SpriteAtlas ItemArt::paint() const {
    SpriteAtlas atlas("items");
    constexpr double kMiddle = 0.5;

    for (int i = 0; i < 6; ++i) {
        // The lambda holds i by reference and is valid only during this pass of the loop, so it
        // has to run before add returns.
        atlas.add("coin_" + std::to_string(i), 44, 44, kMiddle, kMiddle, [&](Painter& p) {
            centre(p, 44, 44);
            paintCoin(p, i / 6.0);
        });
    }
    atlas.add("box_0", 64, 64, kMiddle, kMiddle, [&](Painter& p) {
        centre(p, 64, 64);
        paintBox(p, false);
    });
    atlas.add("box_spent_0", 64, 64, kMiddle, kMiddle, [&](Painter& p) {
        centre(p, 64, 64);
        paintBox(p, true);
    });
    for (int i = 0; i < 3; ++i) {
        atlas.add("brick_debris_" + std::to_string(i), 28, 28, kMiddle, kMiddle, [&](Painter& p) {
            centre(p, 28, 28);
            paintDebris(p, i);
        });
    }
    atlas.add("coin_spark_0", 40, 40, kMiddle, kMiddle, [&](Painter& p) {
        centre(p, 40, 40);
        p.setInk(kGoldDark);
        p.setOutlineWidth(2.5);
        paintSparkle(p, 0.0, 0.0, 17.0, Color::hex(0xfff6b0));
    });
    atlas.add("dust_0", 56, 40, kMiddle, kMiddle, [&](Painter& p) {
        centre(p, 56, 40);
        paintDust(p);
    });
    atlas.add("coin_machine_0", 64, 64, kMiddle, kMiddle, [&](Painter& p) {
        centre(p, 64, 64);
        paintCoinMachine(p);
    });
    // The checkpoint's pivot is the foot of its pole.
    constexpr int kFlagW = 64;
    constexpr int kFlagH = 112;
    constexpr double kPoleX = 14.0;
    // The pivot is a fraction of the size, 14 / 64 = 0.21875 across, with 0 as the bottom. Painter
    // and pivot share kPoleX, so the pole cannot drift off its foot.
    atlas.add("checkpoint_0", kFlagW, kFlagH, kPoleX / kFlagW, 0.0, [&](Painter& p) {
        p.setInk(kInk);
        paintCheckpoint(p, kPoleX, kFlagH);
    });
    atlas.add("level_end_0", 144, 200, kMiddle, 0.0, [&](Painter& p) {
        p.setInk(kInk);
        paintFinishArch(p, 144, 200);
    });
    atlas.add("touch_alert_0", 112, 112, kMiddle, kMiddle, [&](Painter& p) {
        centre(p, 112, 112);
        // Makes room for the rings: the outer one reaches y = -34 - 21 - 4 = -59, past the
        // sprite's edge at -56, and the shift brings it down to -54.
        p.translate(4.0, 5.0);
        paintTapHand(p);
    });
    atlas.add("star_on", 96, 96, kMiddle, kMiddle, [&](Painter& p) {
        centre(p, 96, 96);
        paintStarIcon(p, true);
    });
    atlas.add("star_off", 96, 96, kMiddle, kMiddle, [&](Painter& p) {
        centre(p, 96, 96);
        paintStarIcon(p, false);
    });
    atlas.add("heart", 72, 64, kMiddle, kMiddle, [&](Painter& p) {
        centre(p, 72, 64);
        paintHeart(p);
    });
    atlas.add("padlock", 64, 80, kMiddle, kMiddle, [&](Painter& p) {
        centre(p, 64, 80);
        paintPadlock(p);
    });
    return atlas;
}
