/*
 * Draws the animation frames of two critters and a spring pad and stores them under numbered names
 * in one atlas. Frames are mostly variations of a pose: a pose struct or a height goes into a
 * shared paint function, and only the flattened walker has a drawing of its own. Before painting,
 * the origin moves to the middle of the canvas bottom, so y 0 is the ground and negative y is up.
 * Body transforms and clips live inside saved scopes, so they do not reach the parts painted
 * afterwards.
 */
#include "enemy_art.hpp"

#include "season_palette.hpp"

#include <cmath>
#include <numbers>
#include <string>

namespace {

// Critter frames place y 0 this far above the canvas bottom, which leaves room for the outline
// below the feet.
constexpr double kFeetRow = 1.75; // distance from the canvas bottom to where the feet's fill ends

constexpr Color kWalker = Color::hex(0x9a62d6);
constexpr Color kWalkerBelly = Color::hex(0xd9b8f5);
constexpr Color kWalkerFeet = Color::hex(0x4b2a63);
constexpr Color kSpiky = Color::hex(0x3f4aa0);
constexpr Color kSpikes = Color::hex(0xf2f4ff);
constexpr Color kSpikyFeet = Color::hex(0x252a5e);
constexpr Color kPupil = Color::hex(0x2b1f3a);

// Angry eyes looking toward -x (both critters face left).
void paintGlare(Painter& p, double x, double y, double size, bool crossed) {
    const Color ink = p.ink();
    // Crossed eyes are just two strokes, without eyeball or pupil. Line widths are not scaled by
    // size.
    if (crossed) {
        p.line({x - 4.0 * size, y - 4.0 * size}, {x + 4.0 * size, y + 4.0 * size}, ink, 2.6);
        p.line({x - 4.0 * size, y + 4.0 * size}, {x + 4.0 * size, y - 4.0 * size}, ink, 2.6);
        return;
    }
    const auto white = [&] { p.ellipse(x, y, 5.0 * size, 6.0 * size); };
    p.fill(white, Color::hex(0xffffff));
    // The pupil sits left of and below the centre of the eye, which gives the stare its direction.
    p.fill([&] { p.ellipse(x - 1.8 * size, y + 0.8 * size, 2.8 * size, 3.4 * size); }, kPupil);
    p.fill([&] { p.circle(x - 0.8 * size, y - 1.0 * size, 1.1 * size); }, Color::hex(0xffffff));
    p.stroke(white, ink, 2.2);
}

void paintBrows(Painter& p, double x0, double x1, double y) {
    // Brows slope down toward the middle of the face: a frown.
    p.line({x0 - 5.0, y - 3.0}, {x0 + 4.0, y + 1.0}, p.ink(), 3.2);
    p.line({x1 - 4.0, y + 1.0}, {x1 + 5.0, y - 3.0}, p.ink(), 3.2);
}

// The defaults are a neutral stand, so a frame lists only what differs. Feet are ground points and
// a negative y lifts them; bodyDy moves the body alone, tilt is in radians, and antennaSway shifts
// only the tips.
struct WalkerPose {
    Point backFoot{10.0, 0.0};
    Point frontFoot{-10.0, 0.0};
    double bodyDy = 0.0;
    double tilt = 0.0;
    double squashX = 1.0;
    double squashY = 1.0;
    double antennaSway = 0.0;
};

// The point is where the foot touches the ground: the ellipse is centred 5.5 above it with a half
// height of 5.5, so its fill ends exactly at that row.
void paintCritterFoot(Painter& p, Point at, Color color) {
    p.body([&] { p.ellipse(at.x - 1.0, at.y - 5.5, 8.5, 5.5); }, color,
           {.shade = 0.2, .shadeDepth = 2.0, .highlight = 0.45});
}

// Around the body's centre: antennae, body, face.
void paintWalkerBody(Painter& p, const WalkerPose& pose) {
    // Two little antennae with round tips, swaying.
    for (const double side : {-1.0, 1.0}) {
        // The roots lie inside the body ellipse, so the body painted later hides them.
        const Point root{side * 8.0, -18.0};
        const Point tip{side * 12.0 + pose.antennaSway, -27.0};
        // A wide ink line under a narrow coloured one leaves a dark rim of 1.75 on both sides.
        p.line(root, tip, p.ink(), 5.5);
        p.line(root, tip, kWalker, 2.0);
        p.body([&] { p.circle(tip.x, tip.y, 3.8); }, kWalkerBelly, {.shade = 0.0, .highlight = 0.0});
    }
    const auto body = [&] { p.ellipse(0.0, 0.0, 28.0, 22.0); };
    // The outline is held back here and drawn after the belly and glint, so that neither covers
    // it.
    p.body(body, kWalker, {.shade = 0.22, .shadeDepth = 5.0, .highlight = 0.0, .outline = false});
    {
        // This scope ends the clip before the outline is drawn; otherwise the outer half of the
        // line would be cut away.
        const auto inside = p.saved();
        p.clip(body);
        p.fill([&] { p.ellipse(-6.0, 14.0, 17.0, 10.0); }, kWalkerBelly);
        p.fill([&] { p.ellipse(8.0, -13.0, 8.0, 3.5, 0.4); }, kWalker.lighter(0.45));
    }
    p.outline(body);
    paintGlare(p, -16.0, -3.0, 1.0, false);
    paintGlare(p, -3.0, -4.0, 0.9, false);
    paintBrows(p, -16.0, -3.0, -11.0);
    // A grumpy frown with one fang.
    p.flat([&] { p.roundedPolygon({{-15.0, 8.5}, {-10.0, 8.5}, {-12.5, 13.5}}, 0.8); }, Color::hex(0xffffff));
    p.stroke(
        [&] {
            cairo_new_sub_path(p.context());
            // With y pointing down, 1.2 pi to 1.8 pi passes over the top of the circle, so the
            // mouth curves down at its ends.
            cairo_arc(p.context(), -10.0, 15.0, 7.0, std::numbers::pi * 1.2, std::numbers::pi * 1.8);
        },
        p.ink(), 2.8);
}

// One foot is painted before the body and one after, which puts the body between them. The feet
// stay outside the saved scope, so they keep to the ground while the body tilts.
void paintWalker(Painter& p, const WalkerPose& pose) {
    paintCritterFoot(p, pose.backFoot, kWalkerFeet);
    {
        const auto state = p.saved();
        // The body centre lies 30 above the ground with a half height of 22, so it overlaps the
        // feet slightly. Moving first, then turning, then scaling makes the body tilt and squash
        // about its own centre.
        p.translate(0.0, -30.0 + pose.bodyDy);
        p.rotate(pose.tilt);
        p.scale(pose.squashX, pose.squashY);
        paintWalkerBody(p, pose);
    }
    paintCritterFoot(p, pose.frontFoot, kWalkerFeet);
}
// Builds a triangle pointing out from the origin; (nx, ny) is the sideways direction that spreads
// its base. For angle 1.5 pi, radius 21, length 11 and width 11, the corners are (5.5, -18) and
// (-5.5, -18) and the tip is (0, -32). The base starts 3 inside the radius, so the body covers it.
void paintSpike(Painter& p, double angle, double radius, double length, double width) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double nx = -s;
    const double ny = c;
    const Point base{c * (radius - 3.0), s * (radius - 3.0)};
    const Point tip{c * (radius + length), s * (radius + length)};
    p.flat(
        [&] {
            p.roundedPolygon({{base.x + nx * width / 2, base.y + ny * width / 2},
                              tip,
                              {base.x - nx * width / 2, base.y - ny * width / 2}},
                             1.5);
        },
        kSpikes);
}

// spikeTurn rotates the spikes about the body in radians without moving the face, and dazed
// changes the eyes, the mouth and the length of the spikes.
struct SpikyPose {
    double squashX = 1.0;
    double squashY = 1.0;
    double spikeTurn = 0.0;
    double tilt = 0.0;
    bool dazed = false;
};

void paintSpiky(Painter& p, const SpikyPose& pose) {
    constexpr double r = 21.0;
    paintCritterFoot(p, {12.0, 0.0}, kSpikyFeet);
    paintCritterFoot(p, {-12.0, 0.0}, kSpikyFeet);
    const auto state = p.saved();
    p.translate(0.0, -29.0);
    p.rotate(pose.tilt);
    p.scale(pose.squashX, pose.squashY);
    // Spikes fan over the top and sides, none pointing at the ground.
    constexpr int kSpikes = 9;
    for (int i = 0; i < kSpikes; ++i) {
        // Runs from 0.85 pi to 2.15 pi in steps of 29.25 degrees. The middle spike, index 4, lands
        // on 1.5 pi, straight up.
        const double a = std::numbers::pi * (0.85 + 1.3 * i / (kSpikes - 1)) + pose.spikeTurn;
        paintSpike(p, a, r, pose.dazed ? 6.0 : 11.0, 11.0);
    }
    const auto body = [&] { p.circle(0.0, 0.0, r); };
    p.body(body, kSpiky, {.shade = 0.25, .shadeDepth = 4.5, .highlight = 0.0, .outline = false});
    {
        const auto inside = p.saved();
        p.clip(body);
        p.fill([&] { p.ellipse(5.0, -12.0, 7.0, 3.2, 0.4); }, kSpiky.lighter(0.4));
    }
    p.outline(body);
    paintGlare(p, -10.0, -2.0, 0.95, pose.dazed);
    paintGlare(p, 2.0, -3.0, 0.85, pose.dazed);
    if (pose.dazed) {
        p.polyline({{-13.0, 10.0}, {-9.0, 8.0}, {-5.0, 10.0}, {-1.0, 8.0}, {3.0, 10.0}}, p.ink(), 2.4);
    } else {
        paintBrows(p, -10.0, 2.0, -10.0);
        // A jagged grin: this one bites.
        const auto mouth = [&] {
            p.roundedPolygon({{-14.0, 7.0}, {2.0, 7.0}, {-2.0, 13.0}, {-10.0, 13.0}}, 2.0);
        };
        p.fill(mouth, Color::hex(0x8c2a3c));
        p.fill(
            [&] {
                p.polygon({{-13.0, 7.0}, {-11.0, 10.0}, {-9.0, 7.0}});
                p.polygon({{-7.0, 7.0}, {-5.0, 10.0}, {-3.0, 7.0}});
            },
            Color::hex(0xffffff));
        // The outline comes after the teeth, so it covers their upper edge.
        p.stroke(mouth, p.ink(), 2.2);
    }
}

// Height is measured from the base, and the pad's fill starts 1.75 below that to leave room for
// its outline. At height 32 the pad spans y -32 to -21 and at 19 it spans -19 to -8, while the
// plate stays put.
void paintBouncer(Painter& p, double height) {
    constexpr Color kPlate = Color::hex(0x5f6b85);
    constexpr Color kPad = Color::hex(0x39d08a);
    constexpr Color kCoil = Color::hex(0xc8d2e0);
    const double base = -kFeetRow;
    // The coil: a zigzag between the base and the pad.
    const double bottom = base - 7.0;
    const double top = base - height + 8.0;
    std::vector<Point> coil;
    constexpr int kTurns = 4;
    // Nine points make eight slanted strokes. A smaller height squeezes them closer: the coil is
    // 17 tall at height 32 and 4 tall at 19.
    for (int i = 0; i <= kTurns * 2; ++i) {
        const double y = bottom + (top - bottom) * i / (kTurns * 2);
        coil.push_back({(i % 2 == 0) ? -16.0 : 16.0, y});
    }
    p.polyline(coil, p.ink(), 9.0);
    p.polyline(coil, kCoil, 3.5);
    // Plate and pad are painted after the coil so that they hide its two ends.
    p.body([&] { p.roundedRect(-30.0, base - 8.0, 60.0, 8.0, 3.0); }, kPlate,
           {.shade = 0.2, .shadeDepth = 2.0, .highlight = 0.0});
    p.body([&] { p.roundedRect(-32.0, base - height + 1.75, 64.0, 11.0, 5.5); }, kPad,
           {.shade = 0.25, .shadeDepth = 3.0, .highlight = 0.0});
    p.line({-24.0, base - height + 5.5}, {10.0, base - height + 5.5}, kPad.lighter(0.55), 2.5);
}

} // namespace

SpriteAtlas EnemyArt::paint() const {
    SpriteAtlas atlas("enemies");
    constexpr int kWalkerW = 72;
    constexpr int kWalkerH = 68;
    const auto onFeet = [](Painter& p, int w, int h) {
        // For a 72 x 68 walker canvas the origin lands at (36, 66.25).
        p.translate(w / 2.0, h - kFeetRow);
        p.setInk(shared_colors::kInk);
    };

    // Walk cycle toward the left: the front (left) foot steps, then the back one.
    const WalkerPose walk[4] = {
        {.backFoot = {12.0, 0.0},
         .frontFoot = {-14.0, -5.0},
         .bodyDy = -1.5,
         .tilt = -0.05,
         .antennaSway = -2.0},
        {.backFoot = {10.0, 0.0}, .frontFoot = {-10.0, 0.0}, .bodyDy = 1.0, .squashX = 1.03, .squashY = 0.97},
        {.backFoot = {14.0, -5.0},
         .frontFoot = {-12.0, 0.0},
         .bodyDy = -1.5,
         .tilt = 0.05,
         .antennaSway = 2.0},
        {.backFoot = {10.0, 0.0}, .frontFoot = {-10.0, 0.0}, .bodyDy = 1.0, .squashX = 1.03, .squashY = 0.97},
    };
    // Frames 1 and 3 are the same flat-footed pose between the two steps. The lambda captures i by
    // reference, so it must be run before the iteration ends.
    for (int i = 0; i < 4; ++i) {
        atlas.add("walker_" + std::to_string(i), kWalkerW, kWalkerH, 0.5, 0.0, [&](Painter& p) {
            onFeet(p, kWalkerW, kWalkerH);
            paintWalker(p, walk[i]);
        });
    }
    // Stomped flat: a pancake with crossed eyes and its feet poking out.
    atlas.add("walker_dead_0", kWalkerW, kWalkerH, 0.5, 0.0, [&](Painter& p) {
        onFeet(p, kWalkerW, kWalkerH);
        // The feet stand at -22 and 23 and come first, so the flat body covers their inner parts
        // and leaves the outer ones showing.
        paintCritterFoot(p, {-22.0, 0.0}, kWalkerFeet);
        paintCritterFoot(p, {23.0, 0.0}, kWalkerFeet);
        const auto body = [&] { p.ellipse(0.0, -11.0, 31.0, 10.0); };
        p.body(body, kWalker, {.shade = 0.22, .shadeDepth = 3.0, .highlight = 0.0});
        paintGlare(p, -10.0, -12.0, 0.7, true);
        paintGlare(p, 4.0, -12.0, 0.7, true);
        for (const Point s : {Point{-18, -30}, Point{2, -34}, Point{20, -28}}) {
            p.flat([&] { p.star(s.x, s.y, 5.5, 2.5, 5, 0.0, 1.0); }, shared_colors::kGoldLight);
        }
    });

    constexpr int kSpikyW = 72;
    constexpr int kSpikyH = 72;
    // Frame 0 is the default pose. Frame 1 widens by 4 percent and flattens by as much, which
    // roughly keeps the area, and turns the spikes by about 4.6 degrees.
    const SpikyPose idle[2] = {{}, {.squashX = 1.04, .squashY = 0.96, .spikeTurn = 0.08}};
    for (int i = 0; i < 2; ++i) {
        atlas.add("spiky_" + std::to_string(i), kSpikyW, kSpikyH, 0.5, 0.0, [&](Painter& p) {
            onFeet(p, kSpikyW, kSpikyH);
            paintSpiky(p, idle[i]);
        });
    }
    atlas.add("spiky_dead_0", kSpikyW, kSpikyH, 0.5, 0.0, [&](Painter& p) {
        onFeet(p, kSpikyW, kSpikyH);
        paintSpiky(p, {.squashX = 1.08, .squashY = 0.9, .spikeTurn = 0.0, .tilt = 0.3, .dazed = true});
    });

    // The spring pad, 1 x 0.5 units; frame 1 is squeezed by a landing.
    constexpr int kPadW = 72;
    constexpr int kPadH = 40;
    for (const auto& [name, height] : {std::pair{"bouncer_0", 32.0}, {"bouncer_1", 19.0}}) {
        atlas.add(name, kPadW, kPadH, 0.5, 0.0, [&](Painter& p) {
            // The origin goes to the very bottom here instead of through onFeet, because
            // paintBouncer subtracts kFeetRow itself; using both would raise the pad twice.
            p.translate(kPadW / 2.0, kPadH);
            p.setInk(shared_colors::kInk);
            paintBouncer(p, height);
        });
    }
    return atlas;
}
