#include "icon_art.hpp"

#include "runner_art.hpp"
#include "season_palette.hpp"

#include <string>

namespace {

// Shapes are laid out on a 512 px tile and scaled to each size.
constexpr double kTile = 512.0;
constexpr double kMargin = 24.0; // room for the tile's outline and the desktop's own shadow
constexpr double kCorner = 96.0;
constexpr double kGroundY = 380.0;   // top of the ground strip
constexpr double kRunnerScale = 3.0; // the 96 px runner frame fills most of the tile

void paintSky(Painter& p, const auto& tile) {
    cairo_t* cr = p.context();
    const SeasonPalette& spring = seasonPalette(Season::Spring);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0.0, kMargin, 0.0, kGroundY);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, spring.skyTop.r, spring.skyTop.g, spring.skyTop.b);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, spring.skyBottom.r, spring.skyBottom.g, spring.skyBottom.b);
    tile();
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
}

// Four slices of ground, spring to winter from left to right, each with its walkable top.
void paintGround(Painter& p) {
    const double inner = kTile - 2.0 * kMargin;
    const double slice = inner / static_cast<double>(kSeasons.size());
    for (std::size_t i = 0; i < kSeasons.size(); ++i) {
        const SeasonPalette& season = seasonPalette(kSeasons[i]);
        const double x = kMargin + slice * static_cast<double>(i);
        p.fill([&] { p.roundedRect(x, kGroundY, slice + 1.0, kTile - kGroundY, 0.0); }, season.earth);
        p.fill([&] { p.roundedRect(x, kGroundY, slice + 1.0, 34.0, 0.0); }, season.top);
        p.fill([&] { p.roundedRect(x, kGroundY + 34.0, slice + 1.0, 10.0, 0.0); }, season.earthDark);
    }
    p.line({kMargin, kGroundY}, {kTile - kMargin, kGroundY}, shared_colors::kInk, 6.0);
}

void paintCoin(Painter& p, double cx, double cy, double r) {
    p.body([&] { p.circle(cx, cy, r); }, shared_colors::kGold, {.shade = 0.25, .highlight = 0.5});
    p.flat([&] { p.star(cx, cy, r * 0.55, r * 0.25, 5, 0.0, 0.6); }, shared_colors::kGoldLight);
}

} // namespace

const std::vector<int>& IconArt::sizes() {
    static const std::vector<int> all{16, 22, 24, 32, 48, 64, 128, 256, 512};
    return all;
}

void IconArt::paint(const std::filesystem::path& outDir) const {
    for (const int size : sizes()) {
        paintIcon(size, outDir / ("seasons-run-" + std::to_string(size) + ".png"));
    }
}

void IconArt::paintIcon(int size, const std::filesystem::path& file) const {
    Surface surface = makeSurface(size, size);
    cairo_t* cr = cairo_create(surface.get());
    {
        Painter p(cr);
        const double scale = size / kTile;
        p.scale(scale, scale);
        // Small icons get a thicker outline so it still reads at a few pixels.
        const double outline = size <= 32 ? 20.0 : size <= 64 ? 12.0 : 8.0;
        const auto tile = [&] {
            p.roundedRect(kMargin, kMargin, kTile - 2.0 * kMargin, kTile - 2.0 * kMargin, kCorner);
        };
        paintSky(p, tile);
        {
            const auto inside = p.saved();
            p.clip(tile);
            paintGround(p);
            paintCoin(p, 392.0, 120.0, 46.0);
        }
        {
            const auto runner = p.saved();
            p.translate(kTile * 0.44, kGroundY + 2.0);
            p.scale(kRunnerScale, kRunnerScale);
            RunnerArt().paintRunning(p);
        }
        p.setOutlineWidth(outline);
        p.outline(tile);
    }
    cairo_destroy(cr);
    writePng(surface.get(), file);
}
