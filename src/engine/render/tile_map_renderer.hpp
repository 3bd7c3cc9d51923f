#pragma once
// Draws the tile map on its scene object: only the cells inside the main camera's view, one quad per
// tile, all from the tileset's one picture so that a painter sends them in one batch. With
// `repeatFirstColumn`, the view left of the map shows the map's first column again in every column, so
// that the ground goes on past the map's left end (drawn only: nothing collides there); an end piece in
// that column can be shown there as the piece it ends (`repeatedAs`), so that the ground does not end
// again in every column. The grid is read as it is when the frame is drawn, so a cleared cell disappears
// in the frame it was cleared. The quads of the cells in view are kept from frame to frame while the view
// covers the same cells and neither the grid, the map's place nor the colour has changed: the camera
// crosses a cell only every dozen frames.

#include "engine/render/drawable.hpp"
#include "engine/render/image_store.hpp"

#include "engine/render/draw_list.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class TileMap;
struct Tileset;

class TileMapRenderer : public BehaviourOf<TileMapRenderer, Drawable> {
public:
    // How far left of the map its first column goes on, in cells.
    static constexpr int kRepeatedColumns = 100000;

    TileMapRenderer() = default;
    // A copy finds the tile map of its own object.
    TileMapRenderer(const TileMapRenderer& o)
        : BehaviourOf(o), color(o.color), repeatFirstColumn(o.repeatFirstColumn), repeatedAs(o.repeatedAs) {}

    // A tile of the first column (by local id) and the tile drawn for it left of the map.
    struct TileSwap {
        int from = -1;
        int to = -1;
    };

    Color color = Color::White();
    bool repeatFirstColumn = false;
    std::vector<TileSwap> repeatedAs;

    Bounds bounds() const override;
    void AddDrawItems(DrawList& list, const Bounds& view) const override;

private:
    // The cells in view, in grid coordinates (inclusive), and what their quads were made from.
    struct CellWindow {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        std::uint64_t tilesVersion = 0;
        std::uint64_t transformVersion = 0;
        const Tileset* tileset = nullptr;
        Color color;
        bool operator==(const CellWindow&) const = default;
    };

    const TileMap* map() const;
    // The tile drawn at column `gx` (left of the map: the first column's, swapped) of row `gy`.
    int TileAt(const TileMap& tiles, int gx, int gy) const;
    ImageId ImageOf(const Tileset& tileset) const;
    void MakeQuads(const TileMap& tiles, const Tileset& tileset, const CellWindow& window) const;

    mutable const TileMap* map_ = nullptr;
    mutable const Tileset* imageTileset_ = nullptr; // whose picture `image_` is
    mutable ImageId image_ = kNoImage;
    mutable CellWindow quadsWindow_;
    mutable bool quadsKnown_ = false;
    mutable std::vector<DrawItem> quads_;
};

} // namespace engine
