#include "runner_art.hpp"

#include "season_palette.hpp"

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr int kFrame = 96;       // frame canvas, 1.5 x 1.5 units
constexpr double kFeet = 94.2;   // y of the feet in the frame: their outline ends on the bottom row
constexpr double kBodyY = -36.0; // body centre above the feet
constexpr double kBodyRx = 25.0; // 0.8 units wide with the outline
constexpr double kBodyRy = 27.0;

constexpr Color kBody = Color::hex(0xff5b4f);
constexpr Color kBelly = Color::hex(0xffe6c9);
constexpr Color kBand = Color::hex(0xffc933);
constexpr Color kShoe = Color::hex(0x6b3d6e);
constexpr Color kCheek = Color::hex(0xff9fb0, 0.85);
constexpr Color kPupil = Color::hex(0x2b1f3a);

enum class Eyes {
    Open,    // round and bright
    Wide,    // surprised, small pupils
    Blink,   // shut for a blink
    Happy,   // closed upward arcs
    Squeeze, // shut tight, for the spin
    Dizzy,   // crosses, after a hit
    Focused, // open under a determined brow
};

enum class Mouth {
    Smile, // a small curve
    Open,  // open and laughing
    Oh,    // a round "oh"
    Wavy,  // dazed
    Grit,  // a flat determined line
};

// One frame of the runner, all offsets in frame pixels relative to the feet point, y downward.
struct Pose {
    double bodyDx = 0.0;
    double bodyDy = 0.0;
    double squashX = 1.0;
    double squashY = 1.0;
    double tilt = 0.0; // radians, clockwise: positive leans forward (to the right)
    Point backFoot{-10.0, 0.0};
    Point frontFoot{10.0, 0.0};
    double backFootTilt = 0.0;
    double frontFootTilt = 0.0;
    Point backHand{-24.0, -28.0};
    Point frontHand{20.0, -24.0};
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Smile;
    Point look{1.5, 0.0}; // where the pupils point
    double tailAngle =
        0.1; // headband tails: 0 streams straight back, positive lifts them, negative drops them
    double tailWave = 0.0; // phase of their flutter
};

void paintFoot(Painter& p, Point at, double tilt) {
    const auto state = p.saved();
    p.translate(at.x, at.y - 6.0);
    p.rotate(tilt);
    p.body([&] { p.ellipse(2.0, 0.0, 10.0, 6.0); }, kShoe,
           {.shade = 0.25, .shadeDepth = 2.5, .highlight = 0.5});
}

void paintHand(Painter& p, Point at) {
    p.body([&] { p.ellipse(at.x, at.y, 6.5, 5.5); }, kBody,
           {.shade = 0.2, .shadeDepth = 2.0, .highlight = 0.0});
}

void paintTails(Painter& p, const Pose& pose) {
    // Two ribbon ends from a knot at the back of the head, streaming back and fluttering.
    const double base = std::numbers::pi + pose.tailAngle;
    for (int i = 0; i < 2; ++i) {
        const double spread = (i == 0) ? -0.28 : 0.22;
        const double length = (i == 0) ? 22.0 : 17.0;
        const double a = base + spread + 0.12 * std::sin(pose.tailWave + i * 1.7);
        const Point from{-20.0, -14.0};
        const Point mid{from.x + std::cos(a) * length * 0.5 + std::sin(pose.tailWave + i) * 2.0,
                        from.y + std::sin(a) * length * 0.5};
        const Point tip{from.x + std::cos(a) * length, from.y + std::sin(a) * length};
        const double nx = -std::sin(a);
        const double ny = std::cos(a);
        p.body(
            [&] {
                p.roundedPolygon({{from.x + nx * 3.0, from.y + ny * 3.0},
                                  {mid.x + nx * 4.5, mid.y + ny * 4.5},
                                  {tip.x + nx * 1.5, tip.y + ny * 1.5},
                                  {tip.x - nx * 3.5, tip.y - ny * 3.5},
                                  {mid.x - nx * 3.5, mid.y - ny * 3.5},
                                  {from.x - nx * 3.0, from.y - ny * 3.0}},
                                 2.0);
            },
            kBand, {.shade = 0.2, .shadeDepth = 2.0, .highlight = 0.0});
    }
}

void paintEye(Painter& p, double x, double y, const Pose& pose, double size) {
    const Color ink = p.ink();
    switch (pose.eyes) {
    case Eyes::Blink:
        p.line({x - 4.5 * size, y + 1.0}, {x + 4.5 * size, y + 1.0}, ink, 2.6);
        return;
    case Eyes::Happy:
        p.stroke(
            [&] {
                cairo_new_sub_path(p.context());
                cairo_arc(p.context(), x, y + 2.0, 4.5 * size, std::numbers::pi * 1.1,
                          std::numbers::pi * 1.9);
            },
            ink, 2.8);
        return;
    case Eyes::Squeeze:
        p.polyline({{x - 4.0 * size, y - 4.0}, {x + 3.0 * size, y}, {x - 4.0 * size, y + 4.0}}, ink, 2.8);
        return;
    case Eyes::Dizzy:
        p.line({x - 4.0 * size, y - 4.0}, {x + 4.0 * size, y + 4.0}, ink, 2.6);
        p.line({x - 4.0 * size, y + 4.0}, {x + 4.0 * size, y - 4.0}, ink, 2.6);
        return;
    case Eyes::Open:
    case Eyes::Wide:
    case Eyes::Focused:
        break;
    }
    const bool wide = pose.eyes == Eyes::Wide;
    const double rx = (wide ? 6.0 : 5.4) * size;
    const double ry = (wide ? 8.0 : 7.2) * size;
    const auto white = [&] { p.ellipse(x, y, rx, ry); };
    p.fill(white, Color::hex(0xffffff));
    const double pr = (wide ? 2.4 : 3.3) * size;
    p.fill([&] { p.ellipse(x + pose.look.x * size, y + pose.look.y + 0.8, pr, pr * 1.25); }, kPupil);
    p.fill([&] { p.circle(x + pose.look.x * size + pr * 0.45, y + pose.look.y - pr * 0.5, pr * 0.42); },
           Color::hex(0xffffff));
    const auto state = p.saved();
    p.setOutlineWidth(2.4);
    p.outline(white);
    if (pose.eyes == Eyes::Focused) {
        p.line({x - 5.5 * size, y - ry - 2.0}, {x + 5.0 * size, y - ry + 1.5}, ink, 3.0);
    }
}

void paintMouth(Painter& p, const Pose& pose) {
    const Color ink = p.ink();
    cairo_t* cr = p.context();
    switch (pose.mouth) {
    case Mouth::Smile:
        p.stroke(
            [&] {
                cairo_new_sub_path(cr);
                cairo_arc(cr, 14.0, 5.0, 5.0, 0.25, std::numbers::pi - 0.35);
            },
            ink, 2.6);
        break;
    case Mouth::Open: {
        const auto mouth = [&] {
            cairo_new_sub_path(cr);
            cairo_arc(cr, 14.0, 6.0, 6.0, 0.0, std::numbers::pi);
            cairo_close_path(cr);
        };
        p.fill(mouth, Color::hex(0x8c2a3c));
        {
            const auto inside = p.saved();
            p.clip(mouth);
            p.fill([&] { p.ellipse(14.0, 12.0, 4.0, 3.0); }, Color::hex(0xff8a9a));
        }
        p.setOutlineWidth(2.4);
        p.outline(mouth);
        p.setOutlineWidth(3.5);
        break;
    }
    case Mouth::Oh:
        p.fill([&] { p.ellipse(14.0, 9.0, 3.2, 3.8); }, Color::hex(0x8c2a3c));
        p.stroke([&] { p.ellipse(14.0, 9.0, 3.2, 3.8); }, ink, 2.2);
        break;
    case Mouth::Wavy:
        p.polyline({{7.0, 9.0}, {10.0, 7.0}, {13.0, 9.0}, {16.0, 7.0}, {19.0, 9.0}}, ink, 2.4);
        break;
    case Mouth::Grit:
        p.line({9.0, 8.0}, {19.0, 7.0}, ink, 2.8);
        break;
    }
}

// The whole runner for one pose, drawn around the feet point (0, 0) of the current transform.
void paintRunner(Painter& p, const Pose& pose) {
    p.setInk(shared_colors::kInk);
    const double cx = pose.bodyDx;
    const double cy = kBodyY + pose.bodyDy;
    const auto bodyFrame = [&] {
        p.translate(cx, cy);
        p.rotate(pose.tilt);
        p.scale(pose.squashX, pose.squashY);
    };

    paintHand(p, pose.backHand);
    paintFoot(p, pose.backFoot, pose.backFootTilt);
    {
        const auto state = p.saved();
        bodyFrame();
        paintTails(p, pose);
    }
    {
        const auto state = p.saved();
        bodyFrame();
        const auto body = [&] { p.ellipse(0.0, 0.0, kBodyRx, kBodyRy); };
        p.body(body, kBody, {.shade = 0.2, .shadeDepth = 5.0, .highlight = 0.0});
        {
            const auto inside = p.saved();
            p.clip(body);
            // Belly patch toward the front.
            p.fill([&] { p.ellipse(6.0, 13.0, 16.0, 13.0); }, kBelly);
            // Headband around the top of the head, with its own thin outline.
            const auto band = [&] {
                cairo_t* cr = p.context();
                cairo_new_sub_path(cr);
                cairo_move_to(cr, -30.0, -20.0);
                cairo_curve_to(cr, -10.0, -14.5, 10.0, -14.5, 30.0, -20.0);
                cairo_line_to(cr, 30.0, -12.0);
                cairo_curve_to(cr, 10.0, -6.5, -10.0, -6.5, -30.0, -12.0);
                cairo_close_path(cr);
            };
            p.fill(band, kBand);
            p.stroke(band, p.ink(), 2.2);
            // Glint on the top-left of the head.
            p.fill([&] { p.ellipse(-11.0, -21.0, 6.5, 3.2, -0.5); }, kBody.lighter(0.5));
            p.fill([&] { p.ellipse(21.0, 6.0, 4.2, 2.6); }, kCheek);
        }
        p.outline(body);
        // Knot of the headband at the back.
        p.body([&] { p.circle(-22.0, -14.0, 4.2); }, kBand,
               {.shade = 0.2, .shadeDepth = 1.5, .highlight = 0.0});
        paintEye(p, 8.0, -4.0, pose, 1.0);
        paintEye(p, 19.0, -4.5, pose, 0.85);
        paintMouth(p, pose);
    }
    paintFoot(p, pose.frontFoot, pose.frontFootTilt);
    paintHand(p, pose.frontHand);
}

// The six frames of the run. The feet take turns: foot A plants on frame 1, foot B on frame 4.
// The runner carried in the rescue bubble.
Pose calmPose() {
    Pose calm;
    calm.eyes = Eyes::Happy;
    calm.mouth = Mouth::Smile;
    calm.backFoot = {-9.0, -3.0};
    calm.frontFoot = {9.0, -4.0};
    calm.backFootTilt = 0.3;
    calm.frontFootTilt = -0.3;
    calm.backHand = {-22.0, -44.0};
    calm.frontHand = {22.0, -44.0};
    calm.tailAngle = -0.9;
    return calm;
}

Pose runPose(int frame) {
    struct Key {
        Point a, b;
        double aTilt, bTilt, bodyDy, squash;
        Point frontHand, backHand;
    };
    // Hands swing against the feet. The near hand stays below the mouth; the far one shows only where
    // it swings past the body's outline.
    constexpr Key keys[6] = {
        {{6, -9}, {-14, -5}, -0.2, 0.5, -3.0, 1.0, {-6, -18}, {22, -25}},
        {{11, 0}, {-13, -8}, 0.0, 0.4, 1.5, 0.95, {-10, -17}, {26, -24}},
        {{0, 0}, {-4, -11}, 0.0, 0.1, -1.5, 1.02, {0, -18}, {8, -25}},
        {{-14, -5}, {6, -9}, 0.5, -0.2, -3.0, 1.0, {14, -19}, {-22, -25}},
        {{-13, -8}, {11, 0}, 0.4, 0.0, 1.5, 0.95, {18, -18}, {-27, -24}},
        {{-4, -11}, {0, 0}, 0.1, 0.0, -1.5, 1.02, {6, -18}, {-10, -25}},
    };
    const Key& k = keys[frame];
    Pose pose;
    // The foot further forward is drawn in front of the body.
    pose.frontFoot = k.a;
    pose.frontFootTilt = k.aTilt;
    pose.backFoot = k.b;
    pose.backFootTilt = k.bTilt;
    pose.bodyDy = k.bodyDy;
    pose.squashY = k.squash;
    pose.squashX = 2.0 - k.squash;
    pose.tilt = 0.12;
    pose.frontHand = k.frontHand;
    pose.backHand = k.backHand;
    pose.look = {2.0, -0.5};
    pose.mouth = (frame == 0 || frame == 3) ? Mouth::Open : Mouth::Smile;
    pose.tailAngle = 0.15 + 0.05 * (frame % 3);
    pose.tailWave = frame * std::numbers::pi / 3.0;
    return pose;
}

void addFrame(SpriteAtlas& atlas, const std::string& name, const Pose& pose) {
    atlas.add(name, kFrame, kFrame, 0.5, 0.0, [&](Painter& p) {
        p.translate(kFrame / 2.0, kFeet);
        paintRunner(p, pose);
    });
}

// Speed swirls around the spinning runner.
void paintSpinSwirls(Painter& p) {
    cairo_t* cr = p.context();
    const Color swirl = Color::hex(0xffffff, 0.95);
    // Round the curled-up body and within the frame: the ring's outline and the lowest glints end above
    // the feet's row, so that nothing of them is cut off at the frame's bottom edge.
    for (int i = 0; i < 3; ++i) {
        const double a0 = -2.4 + i * 2.1;
        const auto arc = [&] {
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0.0, -38.0, 34.0, a0, a0 + 1.1);
        };
        p.stroke(arc, p.ink(), 8.0);
        p.stroke(arc, swirl, 4.0);
    }
    for (const Point s : {Point{-34, -70}, Point{36, -10}, Point{-38, -10}}) {
        p.flat([&] { p.star(s.x, s.y, 7.0, 3.0, 4, 0.0, 1.0); }, shared_colors::kGoldLight);
    }
}

} // namespace

void RunnerArt::paintRunning(Painter& p) const {
    paintRunner(p, runPose(0));
}

SpriteAtlas RunnerArt::paint() const {
    SpriteAtlas atlas("runner");

    Pose idle;
    idle.tailAngle = -1.1; // ribbons hang down at rest
    idle.backHand = {-25.0, -22.0};
    idle.frontHand = {24.0, -22.0};
    idle.backFoot = {-12.0, 0.0};
    idle.frontFoot = {10.0, 0.0};
    addFrame(atlas, "idle_0", idle);
    Pose breathe = idle;
    breathe.squashX = 1.04;
    breathe.squashY = 0.96;
    breathe.bodyDy = 1.0;
    breathe.eyes = Eyes::Blink;
    breathe.tailAngle = -1.2;
    breathe.backHand.y += 1.5;
    breathe.frontHand.y += 1.5;
    addFrame(atlas, "idle_1", breathe);

    for (int i = 0; i < 6; ++i) {
        addFrame(atlas, "run_" + std::to_string(i), runPose(i));
    }

    Pose jump;
    jump.squashX = 0.92;
    jump.squashY = 1.08;
    jump.bodyDy = -4.0;
    jump.backFoot = {-9.0, -6.0};
    jump.frontFoot = {9.0, -9.0};
    jump.backFootTilt = 0.4;
    jump.frontFootTilt = -0.3;
    jump.backHand = {-31.0, -30.0};
    jump.frontHand = {29.0, -56.0};
    jump.mouth = Mouth::Open;
    jump.look = {2.0, -2.0};
    jump.tailAngle = -0.5; // streaming down behind a rising body
    addFrame(atlas, "jump_0", jump);

    Pose fall;
    fall.squashX = 1.05;
    fall.squashY = 0.96;
    fall.bodyDy = -3.0;
    fall.backFoot = {-13.0, -2.0};
    fall.frontFoot = {13.0, -3.0};
    fall.backFootTilt = -0.3;
    fall.frontFootTilt = 0.3;
    fall.backHand = {-32.0, -40.0};
    fall.frontHand = {32.0, -44.0};
    fall.eyes = Eyes::Wide;
    fall.mouth = Mouth::Oh;
    fall.look = {1.0, 1.5};
    fall.tailAngle = 1.3;
    fall.tailWave = 1.0;
    addFrame(atlas, "fall_0", fall);

    // Sliding down a wall on the right: the body flattens against it, a hand and a foot brace on it.
    Pose wall;
    wall.bodyDx = 2.0;
    wall.squashX = 0.94;
    wall.squashY = 1.02;
    wall.tilt = -0.05;
    wall.backFoot = {-8.0, 0.0};
    wall.frontFoot = {17.0, -10.0};
    wall.frontFootTilt = -1.2;
    wall.backHand = {-24.0, -40.0};
    wall.frontHand = {26.0, -44.0};
    wall.eyes = Eyes::Focused;
    wall.mouth = Mouth::Grit;
    wall.look = {1.5, -2.0};
    wall.tailAngle = 1.0; // air rushes up past a sliding body
    addFrame(atlas, "wall_0", wall);

    // A bracing hop over a small obstacle: knees up, leaning in, arms back.
    Pose hop;
    hop.tilt = 0.22;
    hop.squashX = 1.04;
    hop.squashY = 0.95;
    hop.bodyDy = -6.0;
    hop.backFoot = {-8.0, -10.0};
    hop.frontFoot = {12.0, -12.0};
    hop.backFootTilt = 0.3;
    hop.frontFootTilt = -0.4;
    hop.backHand = {-30.0, -34.0};
    hop.frontHand = {-18.0, -24.0};
    hop.eyes = Eyes::Focused;
    hop.mouth = Mouth::Grit;
    hop.look = {2.5, 0.5};
    hop.tailAngle = 0.0;
    addFrame(atlas, "jump_over_0", hop);

    // The boosted jump: curled up and spinning inside speed swirls.
    Pose spin;
    spin.tilt = 0.9;
    spin.squashX = 0.98;
    spin.squashY = 0.98;
    spin.bodyDy = -4.0;
    spin.backFoot = {-6.0, -10.0};
    spin.frontFoot = {10.0, -14.0};
    spin.backFootTilt = 0.8;
    spin.frontFootTilt = 0.8;
    spin.backHand = {-16.0, -18.0};
    spin.frontHand = {18.0, -40.0};
    spin.eyes = Eyes::Squeeze;
    spin.mouth = Mouth::Open;
    spin.tailAngle = 0.6;
    atlas.add("special_jump_0", kFrame, kFrame, 0.5, 0.0, [&](Painter& p) {
        p.translate(kFrame / 2.0, kFeet);
        p.setInk(shared_colors::kInk);
        paintSpinSwirls(p);
        paintRunner(p, spin);
    });

    // Dazed after a fatal hit: crossed eyes, a wobbly mouth and little stars circling the head.
    Pose dead;
    dead.tilt = -0.25;
    dead.squashX = 1.06;
    dead.squashY = 0.94;
    dead.backFoot = {-14.0, 0.0};
    dead.frontFoot = {14.0, -2.0};
    dead.backFootTilt = -0.4;
    dead.frontFootTilt = 0.5;
    dead.backHand = {-30.0, -18.0};
    dead.frontHand = {30.0, -30.0};
    dead.eyes = Eyes::Dizzy;
    dead.mouth = Mouth::Wavy;
    dead.tailAngle = -1.3;
    atlas.add("dead_0", kFrame, kFrame, 0.5, 0.0, [&](Painter& p) {
        p.translate(kFrame / 2.0, kFeet);
        paintRunner(p, dead);
        p.stroke([&] { p.ellipse(-2.0, -72.0, 20.0, 5.0); }, Color::hex(0xffe27a, 0.8), 2.0);
        for (const Point s : {Point{-20, -73}, Point{6, -77}, Point{18, -68}}) {
            p.flat([&] { p.star(s.x, s.y, 6.5, 3.0, 5, 0.0, 1.0); }, shared_colors::kGoldLight);
        }
    });

    // Floating in the rescue bubble (1.6 units across). The runner inside keeps its feet where every
    // other frame has them, so swapping frames does not move it.
    const Pose calm = calmPose();
    constexpr int kBubble = 112;
    constexpr double kRadius = 51.0;
    constexpr double kCentre = kBubble / 2.0;
    constexpr double kFeetInBubble = kCentre - kBodyY - 4.0; // the body centred in the bubble
    atlas.add("bubble_0", kBubble, kBubble, 0.5, (kBubble - kFeetInBubble) / kBubble, [&](Painter& p) {
        p.setInk(shared_colors::kInk);
        const auto sphere = [&] { p.circle(kCentre, kCentre, kRadius); };
        p.fill(sphere, Color::hex(0xbfe9ff, 0.28));
        {
            const auto state = p.saved();
            p.translate(kCentre, kFeetInBubble);
            paintRunner(p, calm);
        }
        p.fill(sphere, Color::hex(0xd9f3ff, 0.18));
        p.stroke(sphere, Color::hex(0x3d8fc9, 0.9), 3.0);
        p.stroke(
            [&] {
                cairo_new_sub_path(p.context());
                cairo_arc(p.context(), kCentre, kCentre, kRadius - 8.0, std::numbers::pi * 1.05,
                          std::numbers::pi * 1.45);
            },
            Color::hex(0xffffff, 0.9), 5.0);
        p.fill([&] { p.circle(kCentre + 30.0, kCentre - 30.0, 4.0); }, Color::hex(0xffffff, 0.9));
        p.fill([&] { p.circle(kCentre + 34.0, kCentre + 26.0, 2.5); }, Color::hex(0xffffff, 0.7));
    });
    return atlas;
}

void paintRescuedRunner(Painter& p) {
    paintRunner(p, calmPose());
}
