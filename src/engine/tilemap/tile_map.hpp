#pragma once
// A tile map on a scene object: a grid of unit cells (one tile = one world unit, y grows upward) holding
// tile ids of one tileset. Cell (x, y) covers [x, x + 1] x [y, y + 1] in the map's local space, whose
// origin is the scene object's position. Colliders and renderers of the same object follow its changes.

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/tilemap/tileset.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct Cell {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const Cell&) const = default;
};

// A tile read from a cell: the tileset's local id and its properties; no tile when id < 0.
struct Tile {
    int id = -1;
    const TileInfo* info = nullptr;
    explicit operator bool() const { return id >= 0; }
};

class TileMap : public BehaviourOf<TileMap> {
public:
    TileMap() = default;

    // Sets the grid: `width` x `height` cells starting at cell `origin`; ids row by row from the bottom
    // row up, -1 for an empty cell.
    void SetTiles(std::shared_ptr<const Tileset> tileset, Cell origin, int width, int height,
                  std::vector<int> ids);

    const Tileset* tileset() const { return tileset_.get(); }
    std::shared_ptr<const Tileset> sharedTileset() const { return tileset_; }
    Cell origin() const { return origin_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // World position to the cell that contains it (floor on both axes, negative coordinates too).
    Cell WorldToCell(Vector3 world) const;
    // The world position of the cell's lower-left corner.
    Vector3 CellToWorld(Cell cell) const;
    Vector3 GetCellCenterWorld(Cell cell) const;

    Tile GetTile(Cell cell) const;
    bool HasTile(Cell cell) const { return static_cast<bool>(GetTile(cell)); }
    // Removes the tile (its shape and picture go with it at once). Clearing an empty cell does nothing.
    void ClearTile(Cell cell);
    // Puts a tile in a cell inside the grid.
    void SetTile(Cell cell, int id);

    // Raised with the cell whenever a cell's tile changes.
    Event<Cell> onCellChanged;
    // Raised when SetTiles replaces the whole grid.
    Event<> onTilesReset;

    // Direct access for colliders and renderers: the id in a cell inside the grid.
    int IdAt(int gridX, int gridY) const { return ids_[static_cast<std::size_t>(gridY * width_ + gridX)]; }
    // How many cells of a grid row hold a tile: most rows of a decoration or brick layer hold none, and
    // a renderer walking the view skips them.
    int TilesInRow(int gridY) const { return rowTiles_[static_cast<std::size_t>(gridY)]; }
    // Changes with every change of the grid or of a cell, so that what is worked out from the cells can
    // be kept while it holds.
    std::uint64_t version() const { return version_; }
    // The collision shape of a cell inside the grid: None for an empty cell, Full for a tile that has no
    // tileset entry.
    TileShape ShapeAt(int gridX, int gridY) const;

private:
    bool InGrid(Cell cell, int& index) const;

    std::shared_ptr<const Tileset> tileset_;
    Cell origin_;
    int width_ = 0;
    int height_ = 0;
    std::vector<int> ids_;
    std::vector<int> rowTiles_; // per grid row, the cells that hold a tile
    std::uint64_t version_ = 0;
};

} // namespace engine
