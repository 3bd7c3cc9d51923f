/*
 * Collects sprites, each painted on its own canvas as it is added, and turns them into one PNG
 * sheet with an XML list of their rectangles. Writing packs the sprites at several sheet widths,
 * keeps the best layout, checks it, and only then copies the canvases and saves both files.
 * Rectangles share their index with sprites_ throughout, so the XML keeps the order of adding
 * whatever order the packing used.
 */
#include "sprite_atlas.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace {

// Four significant digits: a pivot of 24.0 / 112 comes out as 0.2143, and 0.5 stays 0.5. The
// decimal point follows the C locale, so another LC_NUMERIC setting would alter the XML.
std::string formatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

} // namespace

SpriteAtlas::SpriteAtlas(std::string sheetName, int pixelsPerUnit)
    : sheetName_(std::move(sheetName)), pixelsPerUnit_(pixelsPerUnit) {}

// Runs paint before returning, so a lambda may capture the caller's locals by reference. The pivot
// is a fraction of the canvas, with pivotY counted up from the bottom: the runner's frames pass
// 0.0 for feet at the lower edge.
void SpriteAtlas::add(const std::string& name, int width, int height, double pivotX, double pivotY,
                      const std::function<void(Painter&)>& paint) {
    for (const Sprite& sprite : sprites_) {
        if (sprite.name == name) {
            throw std::logic_error(sheetName_ + ": sprite '" + name + "' painted twice");
        }
    }
    Sprite sprite{name, width, height, pivotX, pivotY, makeSurface(width, height)};
    cairo_t* cr = cairo_create(sprite.canvas.get());
    {
        // The inner scope destroys the Painter while its context still exists.
        Painter painter(cr);
        paint(painter);
    }
    // An error stays set on a Cairo context and later drawing calls do nothing, so one check after
    // painting covers them all. It has to be read before the context is destroyed.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(sheetName_ + ": painting '" + name +
                                 "' failed: " + cairo_status_to_string(status));
    }
    // Reached only after a clean status, so a sprite whose painting failed never gets into the
    // sheet.
    sprites_.push_back(std::move(sprite));
}

std::vector<std::string> SpriteAtlas::spriteNames() const {
    std::vector<std::string> names;
    for (const Sprite& sprite : sprites_) {
        names.push_back(sprite.name);
    }
    return names;
}

// Fills shelves from left to right, tallest sprites first. If the padding were 2, three 96 x 96
// sprites on a 256 wide sheet would go to x = 2 and x = 100; the third would end at 198 + 96 + 2 =
// 296, so it starts a shelf at y = 100 and the sheet is 198 high.
void SpriteAtlas::pack(int sheetWidth, std::vector<SpriteRect>& placed, int& sheetHeight) const {
    std::vector<std::size_t> order(sprites_.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices, not sprites, and keeps the order of adding among equal heights, so the same
    // sprites give the same layout on each run.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return sprites_[a].height > sprites_[b].height;
    });
    placed.assign(sprites_.size(), SpriteRect{});
    int x = kPadding;
    int y = kPadding;
    int shelfHeight = 0;
    for (const std::size_t i : order) {
        const Sprite& sprite = sprites_[i];
        // The second condition keeps a sprite on a shelf that is still empty, since a new shelf
        // would give it no more width.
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

void SpriteAtlas::validate(const std::vector<SpriteRect>& placed, int sheetWidth, int sheetHeight) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const SpriteRect& a = placed[i];
        if (a.x < kPadding || a.y < kPadding || a.x + a.w + kPadding > sheetWidth ||
            a.y + a.h + kPadding > sheetHeight) {
            throw std::logic_error("atlas packing left a sprite outside its sheet");
        }
        // Starting at i + 1 compares each pair once. A full padding's gap along one axis is enough
        // to keep two sprites apart.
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

// Expects placed to run parallel to sprites_. Names go in as they are, so they must hold no
// quotes, ampersands or angle brackets.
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
    // The narrowest candidate just fits the widest sprite with padding on both sides; the loop
    // below adds only wider ones.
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
        // For the three 96 px sprites above, width 100 gives side 296, 256 gives 256 and 512 gives
        // 512, so 256 wins. On a full tie the earlier, narrower sheet stays.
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
    // Checked before any output, so a bad layout leaves existing files untouched.
    validate(best, bestWidth, bestHeight);

    Surface sheet = makeSurface(bestWidth, bestHeight);
    cairo_t* cr = cairo_create(sheet.get());
    // Replaces pixels, alpha included, instead of blending them with the sheet.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        cairo_set_source_surface(cr, sprites_[i].canvas.get(), best[i].x, best[i].y);
        // Limits the copy to the sprite's own cell. Outside its canvas the source is transparent,
        // and with this operator a wider fill would erase neighbours.
        cairo_rectangle(cr, best[i].x, best[i].y, best[i].w, best[i].h);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    writePng(sheet.get(), artDir / (sheetName_ + ".png"));

    const std::filesystem::path atlasFile = artDir / (sheetName_ + ".atlas.xml");
    // Binary mode keeps line ends as written on every platform. The stream doesn't create
    // directories, so artDir must already exist.
    std::ofstream out(atlasFile, std::ios::binary);
    out << atlasXml(best);
    // A failed open leaves the stream in a failed state too, so this one test also covers it.
    if (!out) {
        throw std::runtime_error(atlasFile.string() + ": cannot write");
    }
}
