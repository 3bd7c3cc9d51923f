/*
 * Collects painted sprites into one named sheet and writes it as a PNG with an XML index. Adding a
 * sprite paints it at once on its own canvas and, unless its edges may bleed, paints it again with
 * room around it to catch paint past the canvas. Writing tries several sheet widths, lays the
 * sprites out in shelves for each, validates the best layout, then copies the canvases and writes
 * both files. Placements run parallel to sprites_, so one index means the same sprite in packing,
 * copying and XML.
 */
#include "sprite_atlas.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace {

// Keeps four significant digits: a pivot of 24/112 becomes "0.2143", while 0.5 stays "0.5".
std::string formatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// Paints on a `width` x `height` canvas with `margin` pixels of room around it; what lands in the room is
// what the sprite's own canvas cuts off.
Surface paintWithRoom(int width, int height, int margin, const std::function<void(Painter&)>& paint) {
    // The shifted origin lets `paint` use the same coordinates as on the sprite's own canvas.
    Surface roomy = makeSurface(width + 2 * margin, height + 2 * margin);
    cairo_t* cr = cairo_create(roomy.get());
    cairo_translate(cr, margin, margin);
    {
        // The inner scope ends the painter before the context it draws through is destroyed.
        Painter painter(cr);
        paint(painter);
    }
    cairo_destroy(cr);
    // The pixels are read straight from memory afterwards, so pending drawing has to reach them
    // first.
    cairo_surface_flush(roomy.get());
    return roomy;
}

// The sides of the canvas past which `roomy` (painted by paintWithRoom) holds paint that shows: "", or
// some of "top", "bottom", "left", "right".
std::string sidesCutOff(cairo_surface_t* roomy, int margin) {
    const int w = cairo_image_surface_get_width(roomy);
    const int h = cairo_image_surface_get_height(roomy);
    const int stride = cairo_image_surface_get_stride(roomy);
    const unsigned char* data = cairo_image_surface_get_data(roomy);
    // Less than half a pixel past the edge (the antialiasing of an outline laid along it) does not count.
    constexpr std::uint32_t kShows = 0x80;
    bool top = false, bottom = false, left = false, right = false;
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by the stride, which is in bytes and may be longer than the visible
        // pixels.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            // The top byte of a pixel is its alpha. Faint paint passes as well as antialiasing: a
            // single layer at alpha 0.28 gives about 71, below 128.
            if ((row[x] >> 24) < kShows) {
                continue;
            }
            // For a 96 pixel wide sprite with 16 pixels of room, x runs from 0 to 127: 0 to 15 is
            // past the left edge, 112 to 127 past the right. A corner pixel counts for two sides.
            top = top || y < margin;
            bottom = bottom || y >= h - margin;
            left = left || x < margin;
            right = right || x >= w - margin;
        }
    }
    std::string sides;
    for (const auto& [cut, name] :
         {std::pair{top, "top"}, {bottom, "bottom"}, {left, "left"}, {right, "right"}}) {
        if (cut) {
            sides += sides.empty() ? name : std::string(", ") + name;
        }
    }
    return sides;
}

} // namespace

// The scale is passed on in the XML; painting and packing here work in plain pixels.
SpriteAtlas::SpriteAtlas(std::string sheetName, int pixelsPerUnit)
    : sheetName_(std::move(sheetName)), pixelsPerUnit_(pixelsPerUnit) {}

// The pivot is a fraction of the canvas, with pivotY counted up from the bottom. `paint` runs
// twice unless `edges` is Bleed, so it must draw the same picture on each call. The sprite is
// stored last, so a call that throws leaves the atlas as it was.
void SpriteAtlas::add(const std::string& name, int width, int height, double pivotX, double pivotY,
                      const std::function<void(Painter&)>& paint, Edges edges) {
    for (const Sprite& sprite : sprites_) {
        if (sprite.name == name) {
            throw std::logic_error(sheetName_ + ": sprite '" + name + "' painted twice");
        }
    }
    Sprite sprite{name, width, height, pivotX, pivotY, makeSurface(width, height)};
    cairo_t* cr = cairo_create(sprite.canvas.get());
    {
        Painter painter(cr);
        paint(painter);
    }
    // Cairo keeps a drawing error in the context, so the status has to be read before the context
    // is destroyed.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(sheetName_ + ": painting '" + name +
                                 "' failed: " + cairo_status_to_string(status));
    }
    // A painting larger than its canvas would show cut off flat along the canvas's edge.
    constexpr int kRoom = 16;
    // The roomy surface is a temporary that lives until this initialiser is finished, long enough
    // for sidesCutOff to read its pixels.
    if (const std::string sides = edges == Edges::Bleed
                                      ? std::string()
                                      : sidesCutOff(paintWithRoom(width, height, kRoom, paint).get(), kRoom);
        !sides.empty()) {
        throw std::runtime_error(sheetName_ + ": sprite '" + name + "' is painted past its " +
                                 std::to_string(width) + "x" + std::to_string(height) + " canvas (" + sides +
                                 "): it would show cut off there");
    }
    sprites_.push_back(std::move(sprite));
}

std::vector<std::string> SpriteAtlas::spriteNames() const {
    std::vector<std::string> names;
    for (const Sprite& sprite : sprites_) {
        names.push_back(sprite.name);
    }
    return names;
}

// Fills shelves from left to right, tallest sprites first, so that sprites of similar height share
// a shelf and little space is lost. Only an order of indices is sorted; `placed` stays in the
// order of sprites_.
void SpriteAtlas::pack(int sheetWidth, std::vector<SpriteRect>& placed, int& sheetHeight) const {
    std::vector<std::size_t> order(sprites_.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps sprites of equal height in the order they were added, so the same input
    // gives the same layout.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return sprites_[a].height > sprites_[b].height;
    });
    placed.assign(sprites_.size(), SpriteRect{});
    int x = kPadding;
    int y = kPadding;
    int shelfHeight = 0;
    for (const std::size_t i : order) {
        const Sprite& sprite = sprites_[i];
        // The second condition keeps a sprite too wide for the sheet from opening shelf after
        // shelf: at the start of a shelf it is placed regardless.
        if (x + sprite.width + kPadding > sheetWidth && x > kPadding) {
            // Start a new shelf under the tallest sprite of this one.
            y += shelfHeight + kPadding;
            x = kPadding;
            shelfHeight = 0;
        }
        placed[i] = {x, y, sprite.width, sprite.height};
        x += sprite.width + kPadding;
        shelfHeight = std::max(shelfHeight, sprite.height);
    }
    sheetHeight = y + shelfHeight + kPadding;
}

// Requires the padding around the sheet's border and between each pair of sprites. A gap along one
// axis is enough, since such rectangles cannot touch.
void SpriteAtlas::validate(const std::vector<SpriteRect>& placed, int sheetWidth, int sheetHeight) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const SpriteRect& a = placed[i];
        if (a.x < kPadding || a.y < kPadding || a.x + a.w + kPadding > sheetWidth ||
            a.y + a.h + kPadding > sheetHeight) {
            throw std::logic_error("atlas packing left a sprite outside its sheet");
        }
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const SpriteRect& b = placed[j];
            const bool apart = a.x + a.w + kPadding <= b.x || b.x + b.w + kPadding <= a.x ||
                               a.y + a.h + kPadding <= b.y || b.y + b.h + kPadding <= a.y;
            if (!apart) {
                throw std::logic_error("atlas packing put two sprites closer than the padding");
            }
        }
    }
}

std::string SpriteAtlas::atlasXml(const std::vector<SpriteRect>& placed) const {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml +=
        "<atlas image=\"" + sheetName_ + ".png\" pixelsPerUnit=\"" + std::to_string(pixelsPerUnit_) + "\">\n";
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        const Sprite& sprite = sprites_[i];
        const SpriteRect& r = placed[i];
        xml += "  <sprite name=\"" + sprite.name + "\" x=\"" + std::to_string(r.x) + "\" y=\"" +
               std::to_string(r.y) + "\" w=\"" + std::to_string(r.w) + "\" h=\"" + std::to_string(r.h) +
               "\" pivotX=\"" + formatNumber(sprite.pivotX) + "\" pivotY=\"" + formatNumber(sprite.pivotY) +
               "\"/>\n";
    }
    xml += "</atlas>\n";
    return xml;
}

void SpriteAtlas::write(const std::filesystem::path& artDir) const {
    // Try the widest sprite's width and the powers of two above it; keep the squarest sheet (the
    // smallest longer side), then the smallest area.
    int widest = 0;
    for (const Sprite& sprite : sprites_) {
        widest = std::max(widest, sprite.width);
    }
    int bestWidth = 0;
    int bestHeight = 0;
    int bestSide = std::numeric_limits<int>::max();
    long bestArea = std::numeric_limits<long>::max();
    std::vector<SpriteRect> best;
    // The first candidate just fits the widest sprite with padding on both sides, so no sprite
    // overhangs; the loop adds only wider ones.
    std::vector<int> widths = {widest + 2 * kPadding};
    for (int width = 128; width <= 4096; width *= 2) {
        if (width > widest + 2 * kPadding) {
            widths.push_back(width);
        }
    }
    for (const int width : widths) {
        std::vector<SpriteRect> placed;
        int height = 0;
        pack(width, placed, height);
        const int side = std::max(width, height);
        const long area = static_cast<long>(width) * height;
        // With a padding of 2, fourteen 96 pixel frames and one of 112 pack to 256x802, 512x312 or
        // 1024x214. The longer sides are 802, 512 and 1024, so 512 wins. On a full tie the
        // earlier, narrower width stays.
        if (side < bestSide || (side == bestSide && area < bestArea)) {
            bestSide = side;
            bestArea = area;
            bestWidth = width;
            bestHeight = height;
            best = std::move(placed);
        }
    }
    if (bestWidth == 0) {
        throw std::logic_error(sheetName_ + ": a sprite is wider than any sheet");
    }
    validate(best, bestWidth, bestHeight);

    Surface sheet = makeSurface(bestWidth, bestHeight);
    cairo_t* cr = cairo_create(sheet.get());
    // Copies pixels with their alpha instead of blending them. The rectangle limits each copy to
    // its sprite's place; painting the whole surface this way would wipe the sprites already
    // there.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        cairo_set_source_surface(cr, sprites_[i].canvas.get(), best[i].x, best[i].y);
        cairo_rectangle(cr, best[i].x, best[i].y, best[i].w, best[i].h);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    writePng(sheet.get(), artDir / (sheetName_ + ".png"));

    const std::filesystem::path atlasFile = artDir / (sheetName_ + ".atlas.xml");
    // Binary mode keeps the line ends as "\n" on every platform.
    std::ofstream out(atlasFile, std::ios::binary);
    out << atlasXml(best);
    // A file that could not be opened is caught here too, because the failed open leaves the
    // stream in error.
    if (!out) {
        throw std::runtime_error(atlasFile.string() + ": cannot write");
    }
}
