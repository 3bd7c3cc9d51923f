/*
 * Paints the backdrops in layers from back to front on an image surface, checks that the result
 * tiles, and writes it as a PNG. The public methods create the canvas and a cairo context, lend
 * the context to a Painter inside an inner block, and then pass it to finish(), which destroys it,
 * compares the side edges and saves. Tiling rests on two devices: Ridge gives hill lines that
 * repeat over the width, and wrapped() repeats single shapes one width away. Scattered details
 * come from a RandomStream with a constant seed per picture, so adding or reordering its calls
 * moves the details drawn after them.
 */
#include "background_art.hpp"

#include "painter.hpp"
#include "random_stream.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double kW = BackgroundArt::kWidth;
constexpr double kH = BackgroundArt::kHeight;

// A ridge line made of sines whose periods divide the width, so it wraps around seamlessly.
struct Ridge {
    double base; // mean height: y of the ridge, pixels from the top
    struct Wave {
        int cycles; // whole periods across the width
        // Pixels above and below the base. Amplitudes add up at worst: 40, 18 and 6 around a base
        // of 430 keep the ridge between 366 and 494.
        double amplitude;
        // Radians. It slides the wave sideways without harming the wrap, because it is added
        // equally at both edges.
        double phase;
    };
    std::vector<Wave> waves;

    // Sums the waves at x, which may lie outside the canvas: paintHills starts at -10. With 3
    // cycles, x 0 gives sin(phase) and x 1280 gives sin(6 pi + phase), the same height.
    double at(double x) const {
        double y = base;
        for (const Wave& w : waves) {
            y += w.amplitude * std::sin(2.0 * std::numbers::pi * w.cycles * x / kW + w.phase);
        }
        return y;
    }
};

// Covers the whole canvas, so it has to run before any other layer.
void paintSky(Painter& p, Color top, Color bottom) {
    cairo_t* cr = p.context();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kH);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, top.r, top.g, top.b);
    // The bottom colour is reached at 0.75 of 720, y 540, and stays flat below that, where the
    // hills take over.
    cairo_pattern_add_color_stop_rgb(sky, 0.75, bottom.r, bottom.g, bottom.b);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, 0, 0, kW, kH);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
}

// Calls `paint(x)` at x and one width to either side, for shapes that may cross an edge.
template <typename Paint> void wrapped(double x, Paint paint) {
    // A dot of radius 3 at x 1279 spills over the right edge, and its copy at -1 paints the
    // missing part on the left. The callback must place everything from its argument, and random
    // values must be drawn before the call, or the three copies would differ and leave a seam.
    for (const double shift : {-kW, 0.0, kW}) {
        paint(x + shift);
    }
}

// A hill layer: a soft fill below the ridge with a thin outline a shade darker, no heavy ink, so the
// backdrop stays behind the play field.
void paintHills(Painter& p, const Ridge& ridge, Color fill) {
    const auto shape = [&] {
        // The band overshoots the sides and the bottom by 10 pixels, so its other edges fall
        // outside the canvas and only the ridge shows.
        p.band([&](double x) { return ridge.at(x); }, [](double) { return kH + 10.0; }, -10.0, kW + 10.0,
               2.0);
    };
    p.fill(shape, fill);
    p.stroke(
        [&] {
            cairo_t* cr = p.context();
            // Only the ridge is stroked, not the sides of the band. With no current point, the
            // first line_to acts as a move_to, so no stray line leads in. The step of 2 matches
            // the band, which keeps the line on the edge of the fill.
            cairo_new_sub_path(cr);
            for (double x = -10.0; x <= kW + 10.0; x += 2.0) {
                cairo_line_to(cr, x, ridge.at(x));
            }
        },
        fill.darker(0.18), 3.0);
}

void paintCloud(Painter& p, double x, double y, double size, Color color) {
    // Three circles and a bar form one silhouette around (x, y). It reaches about 0.97 of size to
    // the left, 0.93 to the right, 0.7 up and 0.52 down.
    const auto puff = [&] {
        p.circle(x - size * 0.55, y + size * 0.1, size * 0.42);
        p.circle(x, y - size * 0.15, size * 0.55);
        p.circle(x + size * 0.55, y + size * 0.12, size * 0.38);
        p.roundedRect(x - size * 0.95, y + size * 0.05, size * 1.9, size * 0.45, size * 0.22);
    };
    // Holds the painter's state until the function returns. Without it the clip set below would
    // cut off whatever is painted after this cloud.
    const auto state = p.saved();
    p.setInk(color.darker(0.12).withAlpha(0.5));
    p.setOutlineWidth(3.0);
    // The outline goes down before the fill, so that the lines inside the silhouette, where the
    // puffs overlap, are covered and only the outer rim remains.
    p.outlineBehind(puff);
    p.fill(puff, color);
    // A faint shade along the flat underside.
    p.clip(puff);
    // The strip runs from 0.36 to 0.56 of size below y, lower than the cloud itself; the clip
    // trims it to the rounded underside.
    p.fill([&] { p.roundedRect(x - size, y + size * 0.36, size * 2.0, size * 0.2, 0.0); },
           color.darker(0.07));
}

// A round-topped tree on a hill.
void paintRoundTree(Painter& p, double x, double ground, double size, Color leaves, Color trunk) {
    // The trunk reaches 0.05 of size below the ground line, so no gap opens on a slope, and its
    // top at 0.9 is hidden by the crown painted next.
    p.fill(
        [&] { p.roundedRect(x - size * 0.09, ground - size * 0.9, size * 0.18, size * 0.95, size * 0.05); },
        trunk);
    p.fill(
        [&] {
            p.circle(x, ground - size * 1.05, size * 0.42);
            p.circle(x - size * 0.28, ground - size * 0.8, size * 0.3);
            p.circle(x + size * 0.3, ground - size * 0.82, size * 0.3);
        },
        leaves);
    // This glint lies wholly within the top circle of the crown, so it needs no clip.
    p.fill([&] { p.circle(x - size * 0.12, ground - size * 1.18, size * 0.14); }, leaves.lighter(0.25));
}

// Stacks three tiers from the top down, each wider than the last. For size 80 their tips are 96,
// 73.6 and 51.2 pixels above the ground and their half widths 20, 28 and 36. A tier is 0.42 of
// size tall but the next starts only 0.28 lower, so they overlap. The snow cap ends at 0.16, above
// the next tip, and is therefore not covered.
void paintPine(Painter& p, double x, double ground, double size, Color needles, Color snow) {
    p.fill([&] { p.roundedRect(x - size * 0.07, ground - size * 0.3, size * 0.14, size * 0.32, 2.0); },
           needles.darker(0.3));
    for (int i = 0; i < 3; ++i) {
        const double top = ground - size * (1.2 - i * 0.28);
        const double w = size * (0.25 + i * 0.1);
        p.fill(
            [&] {
                p.roundedPolygon({{x - w, top + size * 0.42}, {x, top}, {x + w, top + size * 0.42}}, 4.0);
            },
            needles);
        p.fill(
            [&] {
                p.roundedPolygon(
                    {{x - w * 0.4, top + size * 0.16}, {x, top}, {x + w * 0.4, top + size * 0.16}}, 3.0);
            },
            snow);
    }
}

void paintSun(Painter& p, double x, double y, double r, Color color) {
    p.fill([&] { p.circle(x, y, r * 1.5); }, color.withAlpha(0.18));
    p.fill([&] { p.circle(x, y, r * 1.22); }, color.withAlpha(0.25));
    p.fill([&] { p.circle(x, y, r); }, color);
}

Surface newCanvas() {
    return makeSurface(BackgroundArt::kWidth, BackgroundArt::kHeight);
}

// Throws unless the left and right columns match closely enough to tile: they stand side by side when
// the backdrop repeats.
void checkWrap(cairo_surface_t* surface, const std::filesystem::path& file) {
    // Cairo may still hold pending drawing; it must be flushed before the pixels are read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int differing = 0;
    for (int y = 0; y < BackgroundArt::kHeight; ++y) {
        // Rows are found by stride, in bytes, because cairo may pad them. A pixel is read as one
        // 32-bit word, so the surface needs a format with four bytes per pixel.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const std::uint32_t a = row[0];
        const std::uint32_t b = row[BackgroundArt::kWidth - 1];
        // Compares the four 8-bit channels. The two columns are neighbours when tiled, not copies,
        // so a difference of up to 48 is accepted. The break counts a row once, however many
        // channels differ.
        for (int shift = 0; shift < 32; shift += 8) {
            const int da = static_cast<int>((a >> shift) & 0xffu) - static_cast<int>((b >> shift) & 0xffu);
            if (std::abs(da) > 48) {
                ++differing;
                break;
            }
        }
    }
    // Four differing rows still pass, which leaves room for a steep edge or a small detail; the
    // fifth makes the picture fail.
    if (differing > 4) {
        throw std::logic_error(file.string() + ": left and right edges do not match (" +
                               std::to_string(differing) + " rows differ)");
    }
}

// Takes over cr and destroys it on every path, while the surface stays with the caller. A Painter
// using cr must be gone by now. The edges are checked before writing, so a picture that does not
// tile is not saved.
void finish(cairo_t* cr, cairo_surface_t* surface, const std::filesystem::path& file) {
    // A cairo error sticks to its context, so this one check covers the drawing done through it.
    // It must be read before the context is destroyed.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(file.string() + ": painting failed: " + cairo_status_to_string(status));
    }
    checkWrap(surface, file);
    writePng(surface, file);
}

void paintSpring(Painter& p, const SeasonPalette& pal) {
    paintSky(p, pal.skyTop, pal.skyBottom);
    // Entries are x, y and size. Only the first names std::tuple; the element type is deduced from
    // it and the others convert.
    for (const auto& [x, y, s] : {std::tuple{140.0, 150.0, 110.0},
                                  {560.0, 90.0, 80.0},
                                  {930.0, 170.0, 130.0},
                                  {1200.0, 70.0, 70.0}}) {
        wrapped(x, [&](double cx) { paintCloud(p, cx, y, s, pal.cloud); });
    }
    // A larger base lies lower on the canvas and reads as nearer, so the layers are painted in
    // order of growing base.
    const Ridge far{430.0, {{2, 40.0, 0.3}, {5, 18.0, 1.1}, {9, 6.0, 2.0}}};
    const Ridge mid{500.0, {{3, 34.0, 2.1}, {7, 14.0, 0.4}}};
    const Ridge near{585.0, {{2, 26.0, 4.0}, {6, 16.0, 1.6}, {11, 5.0, 0.2}}};
    paintHills(p, far, pal.hillFar);
    paintHills(p, mid, pal.hillMid);
    // Blossom trees on the middle hills.
    for (const double x : {90.0, 330.0, 370.0, 640.0, 880.0, 1110.0}) {
        wrapped(x, [&](double cx) {
            // The foot is set 8 pixels below the ridge to hide it in the slope. The trees come
            // before the near hills, which may cover their lower parts.
            paintRoundTree(p, cx, mid.at(x) + 8.0, 70.0, pal.accentA.lighter(0.35), Color::hex(0x9b7a63));
        });
    }
    paintHills(p, near, pal.hillNear);
    RandomStream rng(11);
    for (int i = 0; i < 40; ++i) {
        const double x = rng.uniform(0.0, kW);
        // At least 16 pixels below the ridge keeps the flowers on the near hill and off its
        // outline; those that land past y 720 are simply not visible.
        const double y = near.at(x) + rng.uniform(16.0, 120.0);
        // Indices 0, 3, 6 and so on take accentB: 14 flowers of 40.
        const Color c = (i % 3 == 0) ? pal.accentB : pal.accentC;
        wrapped(x, [&](double cx) { p.fill([&] { p.circle(cx, y, 3.0); }, c.withAlpha(0.85)); });
    }
}

void paintSummer(Painter& p, const SeasonPalette& pal) {
    paintSky(p, pal.skyTop, pal.skyBottom);
    paintSun(p, 980.0, 140.0, 64.0, Color::hex(0xfff1a0));
    for (const auto& [x, y, s] :
         {std::tuple{200.0, 120.0, 100.0}, {640.0, 200.0, 70.0}, {1180.0, 250.0, 90.0}}) {
        wrapped(x, [&](double cx) { paintCloud(p, cx, y, s, pal.cloud); });
    }
    // A strip of sea on the horizon.
    p.fill([&] { p.roundedRect(-10, 420, kW + 20, 300, 0); }, pal.accentC.lighter(0.35));
    p.line({-10, 421}, {kW + 10, 421}, pal.accentC.lighter(0.1), 3.0);
    const Ridge far{455.0, {{2, 30.0, 1.0}, {4, 16.0, 0.2}, {9, 5.0, 1.5}}};
    const Ridge near{580.0, {{3, 22.0, 0.7}, {5, 12.0, 2.5}}};
    paintHills(p, far, pal.hillMid);
    // Palms on the green hills.
    for (const double x : {160.0, 520.0, 790.0, 1060.0}) {
        wrapped(x, [&](double cx) {
            // The height is read at x, not cx, and the trunk starts 10 pixels inside the hill.
            const double g = far.at(x) + 10.0;
            p.stroke(
                [&] {
                    cairo_t* cr = p.context();
                    cairo_new_sub_path(cr);
                    cairo_move_to(cr, cx, g);
                    cairo_curve_to(cr, cx + 4, g - 40, cx + 14, g - 70, cx + 20, g - 96);
                },
                Color::hex(0xb38a5a), 9.0);
            for (const double a : {-2.8, -2.2, -1.5, -0.8, -0.2}) {
                // With y pointing down, negative angles point up: -1.5 is almost straight up, -2.8
                // far left and -0.2 far right. A leaf is turned by the same angle that places it,
                // so the five spread out from the crown.
                p.fill(
                    [&] { p.ellipse(cx + 20 + std::cos(a) * 26, g - 90 + std::sin(a) * 14, 30.0, 8.0, a); },
                    pal.foliage.mix(pal.hillMid, 0.3));
            }
        });
    }
    paintHills(p, near, pal.hillNear);
    RandomStream rng(23);
    for (int i = 0; i < 50; ++i) {
        const double x = rng.uniform(0.0, kW);
        const double y = near.at(x) + rng.uniform(20.0, 130.0);
        wrapped(x, [&](double cx) { p.fill([&] { p.circle(cx, y, 2.2); }, pal.hillNear.darker(0.15)); });
    }
}

void paintAutumn(Painter& p, const SeasonPalette& pal) {
    paintSky(p, pal.skyTop, pal.skyBottom);
    // The sun hangs low and is painted before the hills: the far ridge is near y 421 at x 300 and
    // cuts off the halo, which reaches down to 450.
    paintSun(p, 300.0, 330.0, 80.0, Color::hex(0xffe0a8));
    for (const auto& [x, y, s] :
         {std::tuple{120.0, 110.0, 90.0}, {700.0, 160.0, 120.0}, {1050.0, 90.0, 80.0}}) {
        wrapped(x, [&](double cx) { paintCloud(p, cx, y, s, pal.cloud); });
    }
    const Ridge far{440.0, {{2, 36.0, 2.4}, {5, 15.0, 0.9}, {8, 6.0, 0.1}}};
    const Ridge mid{505.0, {{3, 30.0, 0.6}, {6, 12.0, 2.9}}};
    const Ridge near{590.0, {{2, 22.0, 1.9}, {5, 14.0, 0.3}, {10, 5.0, 1.2}}};
    paintHills(p, far, pal.hillFar);
    paintHills(p, mid, pal.hillMid);
    const Color crowns[] = {pal.accentA.lighter(0.2), pal.accentB.mix(pal.hillMid, 0.3),
                            pal.foliage.lighter(0.1)};
    int n = 0;
    for (const double x : {60.0, 250.0, 300.0, 520.0, 760.0, 810.0, 1020.0, 1210.0}) {
        // The colour is picked outside wrapped(), so n advances once per tree and the three copies
        // of a tree match.
        const Color c = crowns[n++ % 3];
        wrapped(x, [&](double cx) { paintRoundTree(p, cx, mid.at(x) + 8.0, 64.0, c, Color::hex(0x7a4f36)); });
    }
    paintHills(p, near, pal.hillNear);
    // Leaves drifting down.
    RandomStream rng(37);
    for (int i = 0; i < 26; ++i) {
        const double x = rng.uniform(0.0, kW);
        const double y = rng.uniform(60.0, 560.0);
        // Half a turn is enough, as an ellipse looks the same after rotating by pi.
        const double a = rng.uniform(0.0, std::numbers::pi);
        const Color c = (i % 2 == 0) ? pal.accentA : pal.accentB;
        wrapped(x, [&](double cx) { p.fill([&] { p.ellipse(cx, y, 7.0, 3.5, a); }, c.withAlpha(0.75)); });
    }
}

void paintWinter(Painter& p, const SeasonPalette& pal) {
    paintSky(p, pal.skyTop, pal.skyBottom);
    for (const auto& [x, y, s] :
         {std::tuple{260.0, 130.0, 110.0}, {760.0, 80.0, 80.0}, {1100.0, 190.0, 120.0}}) {
        wrapped(x, [&](double cx) { paintCloud(p, cx, y, s, pal.cloud); });
    }
    // Far icy peaks.
    const Ridge peaks{400.0, {{4, 50.0, 0.0}, {8, 18.0, 1.2}, {3, 20.0, 2.0}}};
    // Filled directly instead of through paintHills, so these peaks get no outline.
    p.fill(
        [&] {
            p.band(
                [&](double x) {
                    // Lifts the ridge by up to 30 pixels at x 160, 480, 800 and 1120. The cube
                    // narrows the bumps into peaks, and the term is zero at both edges, so the
                    // wrap holds.
                    return peaks.at(x) -
                           30.0 * std::pow(std::abs(std::sin(4.0 * std::numbers::pi * x / kW)), 3.0);
                },
                [](double) { return kH + 10.0; }, -10.0, kW + 10.0, 2.0);
        },
        pal.hillFar.darker(0.08));
    const Ridge mid{510.0, {{3, 28.0, 1.3}, {7, 10.0, 0.5}}};
    const Ridge near{595.0, {{2, 24.0, 0.2}, {5, 13.0, 2.2}, {11, 4.0, 0.9}}};
    paintHills(p, mid, pal.hillMid);
    for (const double x : {80.0, 130.0, 410.0, 690.0, 740.0, 980.0, 1180.0}) {
        wrapped(x, [&](double cx) {
            paintPine(p, cx, mid.at(x) + 10.0, 80.0, pal.foliage.mix(pal.hillMid, 0.45), pal.cloud);
        });
    }
    paintHills(p, near, pal.hillNear);
    // Falling snow.
    RandomStream rng(53);
    // Painted last and over the full height, so the flakes fall in front of the hills and pines as
    // well.
    for (int i = 0; i < 90; ++i) {
        const double x = rng.uniform(0.0, kW);
        const double y = rng.uniform(0.0, kH);
        const double r = rng.uniform(2.0, 4.5);
        wrapped(x, [&](double cx) { p.fill([&] { p.circle(cx, y, r); }, Color::hex(0xffffff, 0.85)); });
    }
}

} // namespace

void BackgroundArt::paintSeason(Season season, const std::filesystem::path& artDir) const {
    const SeasonPalette& pal = seasonPalette(season);
    Surface canvas = newCanvas();
    cairo_t* cr = cairo_create(canvas.get());
    {
        // The Painter only borrows cr. The inner block ends its life before finish() destroys the
        // context.
        Painter p(cr);
        switch (season) {
        case Season::Spring:
            paintSpring(p, pal);
            break;
        case Season::Summer:
            paintSummer(p, pal);
            break;
        case Season::Autumn:
            paintAutumn(p, pal);
            break;
        case Season::Winter:
            paintWinter(p, pal);
            break;
        }
    }
    finish(cr, canvas.get(), artDir / (std::string("bg_") + pal.name + ".png"));
}

void BackgroundArt::paintMenu(const std::filesystem::path& artDir) const {
    Surface canvas = newCanvas();
    cairo_t* cr = cairo_create(canvas.get());
    {
        Painter p(cr);
        paintSky(p, Color::hex(0x6fb8f0), Color::hex(0xfde6f0));
        paintSun(p, 640.0, 250.0, 90.0, Color::hex(0xfff4c4));
        for (const auto& [x, y, s] : {std::tuple{150.0, 140.0, 120.0},
                                      {470.0, 90.0, 70.0},
                                      {900.0, 120.0, 100.0},
                                      {1170.0, 230.0, 80.0}}) {
            wrapped(x, [&](double cx) { paintCloud(p, cx, y, s, Color::hex(0xffffff)); });
        }
        const Ridge far{450.0, {{2, 34.0, 0.9}, {5, 14.0, 2.2}}};
        const Ridge near{575.0, {{3, 26.0, 1.7}, {7, 10.0, 0.6}}};
        paintHills(p, far, Color::hex(0xbfe3c6));
        // Four trees for the four acts: blossom, green, orange and a snowy pine.
        const double xs[] = {120.0, 440.0, 800.0, 1120.0};
        // xs and kSeasons are read with the same index, so their orders must match.
        for (int i = 0; i < 4; ++i) {
            const Season s = kSeasons[static_cast<std::size_t>(i)];
            const SeasonPalette& pal = seasonPalette(s);
            const double x = xs[i];
            wrapped(x, [&](double cx) {
                const double g = far.at(x) + 10.0;
                switch (s) {
                case Season::Spring:
                    paintRoundTree(p, cx, g, 80.0, pal.accentA.lighter(0.35), Color::hex(0x9b7a63));
                    break;
                case Season::Summer:
                    paintRoundTree(p, cx, g, 80.0, pal.foliage, Color::hex(0x9b7a63));
                    break;
                case Season::Autumn:
                    paintRoundTree(p, cx, g, 80.0, pal.foliage.lighter(0.15), Color::hex(0x7a4f36));
                    break;
                case Season::Winter:
                    // Size 90 does not make the pine tallest: it rises 1.2 times its size, 108
                    // pixels, while a round tree of 80 rises 1.47 times, about 118.
                    paintPine(p, cx, g, 90.0, pal.foliage.mix(Color::hex(0xbfe3c6), 0.3),
                              Color::hex(0xffffff));
                    break;
                }
            });
        }
        paintHills(p, near, Color::hex(0x9fd7a6));
        RandomStream rng(71);
        const Color petals[] = {Color::hex(0xff9cc8), Color::hex(0xffe066), Color::hex(0xffffff)};
        for (int i = 0; i < 45; ++i) {
            const double x = rng.uniform(0.0, kW);
            const double y = near.at(x) + rng.uniform(18.0, 130.0);
            wrapped(x,
                    [&](double cx) { p.fill([&] { p.circle(cx, y, 3.0); }, petals[i % 3].withAlpha(0.9)); });
        }
    }
    finish(cr, canvas.get(), artDir / "bg_menu.png");
}
