#include "rescue_art.hpp"

#include "runner_art.hpp"
#include "season_palette.hpp"

#include <cmath>
#include <numbers>
#include <string>

namespace {

using shared_colors::kInk;

// The bubble frames: 1.75 units across, so the runner (0.8 x 1.0) floats in the middle with room to
// wobble. Pivoted at the runner's feet, like every runner frame, so the swap from the runner's own frames
// does not move it.
constexpr int kBubble = 112;
constexpr double kCentre = kBubble / 2.0;
constexpr double kRadius = 50.0;
constexpr double kFeetY = kCentre + 36.0 - 4.0; // the runner's body centred in the bubble

// One frame of the wobble: the shell's squash (x wider while y is shorter) and where its shine sits.
struct Wobble {
    double squash; // 1 + squash across, 1 - squash up and down
    double shine;  // radians the shine has turned
};

void paintBubble(Painter& p, const Wobble& w) {
    p.setInk(kInk);
    const double rx = kRadius * (1.0 + w.squash);
    const double ry = kRadius * (1.0 - w.squash);
    const auto shell = [&] { p.ellipse(kCentre, kCentre, rx, ry); };
    // The back of the bubble tints what is behind it; the runner; then the front film over it.
    p.fill(shell, Color::hex(0xbfe9ff, 0.30));
    {
        const auto state = p.saved();
        p.translate(kCentre, kFeetY);
        paintRescuedRunner(p);
    }
    p.fill(shell, Color::hex(0xe2f6ff, 0.16));
    p.stroke(shell, Color::hex(0x2f7fbf, 0.95), 3.5);
    // A rainbow sheen along the lower rim.
    cairo_t* cr = p.context();
    const Color sheen[] = {Color::hex(0xff9fd0, 0.55), Color::hex(0xfff08a, 0.5), Color::hex(0x8af0c8, 0.5)};
    for (int i = 0; i < 3; ++i) {
        p.stroke(
            [&] {
                cairo_new_sub_path(cr);
                const auto state = p.saved();
                p.translate(kCentre, kCentre);
                p.scale(rx - 6.0 - i * 3.0, ry - 6.0 - i * 3.0);
                cairo_arc(cr, 0.0, 0.0, 1.0, 0.25 * std::numbers::pi + w.shine,
                          0.55 * std::numbers::pi + w.shine);
            },
            sheen[i], 2.5);
    }
    // The shine: a long highlight up left and two specks, turning a little from frame to frame.
    p.stroke(
        [&] {
            cairo_new_sub_path(cr);
            const auto state = p.saved();
            p.translate(kCentre, kCentre);
            p.scale(rx - 9.0, ry - 9.0);
            cairo_arc(cr, 0.0, 0.0, 1.0, std::numbers::pi * 1.08 + w.shine,
                      std::numbers::pi * 1.42 + w.shine);
        },
        Color::hex(0xffffff, 0.92), 5.5);
    const double a = -0.8 + w.shine;
    p.fill([&] { p.circle(kCentre + std::cos(a) * rx * 0.62, kCentre + std::sin(a) * ry * 0.62, 4.5); },
           Color::hex(0xffffff, 0.92));
    p.fill(
        [&] {
            p.circle(kCentre + std::cos(a + 0.35) * rx * 0.72, kCentre + std::sin(a + 0.35) * ry * 0.72, 2.5);
        },
        Color::hex(0xffffff, 0.75));
}

// The bubble's burst, where the tap breaks it: the frames are wider than the bubble, since the pieces fly
// out past its rim, and share its centre and its pivot at the runner's feet.
constexpr int kPop = 192;
constexpr double kPopCentre = kPop / 2.0;
constexpr double kPopFeetY = kPopCentre + (kFeetY - kCentre);

// One droplet: a round bead of the bubble's film, drawn out along its flight and outlined in the rim's
// blue, with a white glint.
void paintDroplet(Painter& p, double x, double y, double radius, double stretch, double angle, double alpha) {
    const auto bead = [&] { p.ellipse(x, y, radius * stretch, radius, angle); };
    p.fill(bead, Color::hex(0xbfe9ff, 0.85 * alpha));
    p.stroke(bead, Color::hex(0x2f7fbf, 0.95 * alpha), 2.0);
    p.fill([&] { p.circle(x - radius * 0.35, y - radius * 0.35, radius * 0.3); },
           Color::hex(0xffffff, 0.9 * alpha));
}

// Frame 0: the shell splits into pieces of its rim with a flash of film behind them and the first beads
// leave it; then the pieces shrink as they fly out and the beads spread, thin out and fade.
void paintPop(Painter& p, int frame) {
    const double t = frame / 3.0;
    cairo_t* cr = p.context();
    if (frame == 0) {
        p.fill([&] { p.circle(kPopCentre, kPopCentre, kRadius + 2.0); }, Color::hex(0xe2f6ff, 0.35));
    }
    // Pieces of the rim: seven arcs with gaps between them, shorter and farther out each frame.
    if (frame < 3) {
        const double radius = kRadius + 4.0 + 10.0 * frame;
        const double span = 0.62 - 0.2 * frame;
        for (int i = 0; i < 7; ++i) {
            const double start = i * 2.0 * std::numbers::pi / 7.0 + 0.3 * frame;
            p.stroke(
                [&] {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, kPopCentre, kPopCentre, radius, start, start + span);
                },
                Color::hex(0x2f7fbf, 0.95 - 0.25 * frame), 4.0 - 0.8 * frame);
        }
    }
    // The beads: twelve round the rim, every other one bigger and a little farther, none quite in line.
    for (int i = 0; i < 12; ++i) {
        const double angle = i * 2.0 * std::numbers::pi / 12.0 + 0.13;
        const bool big = i % 2 == 0;
        // Out by 10 px a frame: the last frame's beads stay inside the canvas.
        const double distance = kRadius - 4.0 + (big ? 6.0 : 0.0) + ((i * 7) % 5) * 1.5 + 10.0 * frame;
        const double radius = (big ? 8.0 : 6.0) * (1.0 - 0.15 * frame);
        paintDroplet(p, kPopCentre + std::cos(angle) * distance, kPopCentre + std::sin(angle) * distance,
                     radius, frame == 0 ? 1.0 : 1.35, angle, 1.0 - 0.4 * t);
    }
    // The glints of the burst in its first two frames.
    if (frame < 2) {
        for (int i = 0; i < 3; ++i) {
            const double angle = -std::numbers::pi * (0.2 + 0.3 * i);
            const double r = kRadius * 0.55 + 14.0 * frame;
            p.fill(
                [&] {
                    p.star(kPopCentre + std::cos(angle) * r, kPopCentre + std::sin(angle) * r, 8.0, 3.0, 4,
                           0.0, 1.0);
                },
                Color::hex(0xffffff, 0.95));
        }
    }
}

// The stomp puff: a ring of round dust clouds around the walker's feet, spreading and thinning from frame
// to frame, with a few stars of the hit in the first two.
void paintPuff(Painter& p, int frame) {
    constexpr double kW = 128.0;
    const double t = frame / 3.0;
    // The ring and the stars grow only as far as the canvas's edges.
    const double spread = 18.0 + 22.0 * t;
    const double size = 15.0 - 6.0 * t;
    const double alpha = 0.95 - 0.55 * t;
    p.setInk(kInk.withAlpha(alpha));
    p.setOutlineWidth(3.0);
    const Color dust = Color::hex(0xf4ead8, alpha);
    for (int i = 0; i < 7; ++i) {
        // Spread along the ground more than up: half a ring, lying on the feet.
        const double angle = std::numbers::pi * (1.0 + i / 6.0);
        const double x = kW / 2.0 + std::cos(angle) * spread * 1.3;
        const double y = 48.0 + std::sin(angle) * spread * 0.55;
        p.flat([&] { p.circle(x, y, size * (i % 2 == 0 ? 1.0 : 0.8)); }, dust);
    }
    if (frame < 2) {
        for (int i = 0; i < 3; ++i) {
            const double angle = -std::numbers::pi * (0.25 + 0.25 * i);
            const double r = 20.0 + 10.0 * frame;
            p.flat(
                [&] {
                    p.star(kW / 2.0 + std::cos(angle) * r, 44.0 + std::sin(angle) * r, 8.0, 3.5, 5, 0.0, 1.0);
                },
                shared_colors::kGoldLight);
        }
    }
}

} // namespace

SpriteAtlas RescueArt::paint() const {
    SpriteAtlas atlas("rescue");
    const Wobble wobbles[] = {{0.0, 0.0}, {0.045, 0.08}, {0.0, 0.16}, {-0.045, 0.08}};
    for (int i = 0; i < 4; ++i) {
        atlas.add("bubble_" + std::to_string(i), kBubble, kBubble, 0.5, (kBubble - kFeetY) / kBubble,
                  [&](Painter& p) { paintBubble(p, wobbles[i]); });
    }
    // The burst, on the same feet as the bubble it replaces.
    for (int i = 0; i < 4; ++i) {
        atlas.add("bubble_pop_" + std::to_string(i), kPop, kPop, 0.5, (kPop - kPopFeetY) / kPop,
                  [i](Painter& p) { paintPop(p, i); });
    }
    // The puff stands on the walker's feet (pivot at the bottom middle), 2 x 1 units.
    for (int i = 0; i < 4; ++i) {
        atlas.add("stomp_puff_" + std::to_string(i), 128, 64, 0.5, 0.0, [i](Painter& p) { paintPuff(p, i); });
    }
    return atlas;
}
