/*
 * Turns the cells of a tile map that lie under the view into textured quads in world space.
 * AddDrawItems takes the view into the map's space, clamps it to a window of cells and compares
 * that with the window of the last build; on a difference MakeQuads fills quads_ afresh. The quads
 * are then copied into the draw list, so the kept ones stay for the next frame.
 */
#include "engine/render/tile_map_renderer.hpp"

#include "engine/render/draw_list.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tilemap/tile_map.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

const TileMap* TileMapRenderer::map() const {
    // Looked up again on each call until a tile map is found; after that the pointer is kept, so
    // the tile map must outlive its use here.
    if (map_ == nullptr) {
        map_ = sceneObject().GetBehaviour<TileMap>();
    }
    return map_;
}

ImageId TileMapRenderer::ImageOf(const Tileset& tileset) const {
    if (imageTileset_ != &tileset) {
        imageTileset_ = &tileset;
        image_ = tileset.imagePath.empty() ? kNoImage : ImageStore::Intern(tileset.imagePath);
    }
    return image_;
}

Bounds TileMapRenderer::bounds() const {
    const TileMap* tiles = map();
    if (tiles == nullptr || tiles->width() == 0) {
        return {sceneObject().position().xy(), {}};
    }
    Vector2 lo{static_cast<float>(tiles->origin().x), static_cast<float>(tiles->origin().y)};
    const Vector2 hi = lo + Vector2{static_cast<float>(tiles->width()), static_cast<float>(tiles->height())};
    if (repeatFirstColumn) {
        // Far enough for any view: a camera is never this far left of a map.
        lo.x -= static_cast<float>(kRepeatedColumns);
    }
    return TransformBounds(sceneObject().localToWorld(), Bounds::FromMinMax(lo, hi));
}

void TileMapRenderer::AddDrawItems(DrawList& list, const Bounds& view) const {
    const TileMap* tiles = map();
    const Tileset* tileset = tiles != nullptr ? tiles->tileset() : nullptr;
    if (tileset == nullptr || tiles->width() == 0) {
        return;
    }
    // The cells under the view: the view's box taken into the map's space.
    const Bounds local = TransformBounds(sceneObject().localToWorld().Inverse(), view);
    const Cell origin = tiles->origin();
    CellWindow window;
    const int firstColumn = repeatFirstColumn ? -kRepeatedColumns : 0;
    // Grid columns count from the map's origin: with origin.x at -2, a view edge at 3.7 gives 3 -
    // (-2) = column 5. A view wholly off the map gives a last cell below the first, and the loops
    // in MakeQuads then draw nothing.
    window.x0 = std::max(firstColumn, static_cast<int>(std::floor(local.min().x)) - origin.x);
    window.y0 = std::max(0, static_cast<int>(std::floor(local.min().y)) - origin.y);
    window.x1 = std::min(tiles->width() - 1, static_cast<int>(std::floor(local.max().x)) - origin.x);
    window.y1 = std::min(tiles->height() - 1, static_cast<int>(std::floor(local.max().y)) - origin.y);
    window.tilesVersion = tiles->version();
    window.transformVersion = sceneObject().transformVersion();
    window.tileset = tileset;
    window.color = color;
    if (!quadsKnown_ || !(quadsWindow_ == window)) {
        // Room for every cell the view can cover, the map's edges aside, so that only a view grown larger
        // than it ever was makes a frame allocate.
        const auto span = [](float lo, float hi) {
            // Counts the cells touched, both ends included: 3.7 to 8.2 covers cells 3 to 8, so 8 -
            // 3 + 1 = 6.
            return static_cast<std::size_t>(std::max(0.0f, std::floor(hi) - std::floor(lo) + 1.0f));
        };
        quads_.reserve(span(local.min().x, local.max().x) * span(local.min().y, local.max().y));
        MakeQuads(*tiles, *tileset, window);
        quadsWindow_ = window;
        quadsKnown_ = true;
    }
    list.world.insert(list.world.end(), quads_.begin(), quads_.end());
}

// The first matching swap wins and is applied once: with 3 to 5 and 5 to 7 listed, a 3 is drawn as
// 5. A swap to a negative id leaves the cell undrawn, since MakeQuads skips those.
int TileMapRenderer::TileAt(const TileMap& tiles, int gx, int gy) const {
    if (gx >= 0) {
        return tiles.IdAt(gx, gy);
    }
    const int id = tiles.IdAt(0, gy);
    for (const TileSwap& swap : repeatedAs) {
        if (swap.from == id) {
            return swap.to;
        }
    }
    return id;
}

void TileMapRenderer::MakeQuads(const TileMap& tiles, const Tileset& tileset,
                                const CellWindow& window) const {
    quads_.clear();
    const Affine m = sceneObject().localToWorld();
    const Cell origin = tiles.origin();
    const ImageId image = ImageOf(tileset);
    // At least 1, as the tile id is divided by it below.
    const int columns = std::max(1, tileset.columns);
    const Vector2 stepX = m.ApplyVector({1.0f, 0.0f});
    const Vector2 stepY = m.ApplyVector({0.0f, 1.0f});
    for (int gy = window.y0; gy <= window.y1; ++gy) {
        // Skipping is right for the repeated columns too: an empty row has no tile in its first
        // column to repeat.
        if (tiles.TilesInRow(gy) == 0) {
            continue;
        }
        for (int gx = window.x0; gx <= window.x1; ++gx) {
            const int id = TileAt(tiles, gx, gy);
            if (id < 0) {
                continue;
            }
            // Corners shared with the neighbours come out of the same sums, so tiles meet without seams.
            const Vector2 bottomLeft =
                m.Apply({static_cast<float>(origin.x + gx), static_cast<float>(origin.y + gy)});
            DrawItem& item = quads_.emplace_back();
            item.image = image;
            // Ids run along the picture's rows from the top left: with 8 columns of 32 x 32 tiles,
            // id 13 is column 5, row 1, so its rectangle starts at (160, 32).
            item.source = {(id % columns) * tileset.tileWidth, (id / columns) * tileset.tileHeight,
                           tileset.tileWidth, tileset.tileHeight};
            item.color = color;
            item.corners = {bottomLeft + stepY, bottomLeft + stepX + stepY, bottomLeft + stepX, bottomLeft};
        }
    }
}

} // namespace engine
