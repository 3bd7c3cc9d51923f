/*
 * Keeps a grid of tile ids with two things derived from it: the tile count per row and a version
 * that rises with each change. The methods that change tiles update ids, counts and version first
 * and raise their event last, so a listener reads the finished state. Cells count from the map's
 * origin cell, and `InGrid` turns them into an index.
 */
#include "engine/tilemap/tile_map.hpp"

#include <cmath>

namespace engine {

void TileMap::SetTiles(std::shared_ptr<const Tileset> tileset, Cell origin, int width, int height,
                       std::vector<int> ids) {
    tileset_ = std::move(tileset);
    origin_ = origin;
    width_ = width;
    height_ = height;
    ids_ = std::move(ids);
    // A short list is filled up with empty cells and a long one is cut.
    ids_.resize(static_cast<std::size_t>(width_ * height_), -1);
    rowTiles_.assign(static_cast<std::size_t>(height_), 0);
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        if (ids_[i] >= 0) {
            ++rowTiles_[i / static_cast<std::size_t>(width_)];
        }
    }
    ++version_;
    onTilesReset.Raise();
}

TileShape TileMap::ShapeAt(int gridX, int gridY) const {
    const int id = IdAt(gridX, gridY);
    if (id < 0) {
        return TileShape::None;
    }
    const TileInfo* info = tileset_ ? tileset_->Info(id) : nullptr;
    return info != nullptr ? info->shape : TileShape::Full;
}

Cell TileMap::WorldToCell(Vector3 world) const {
    // Floor matters below zero: -0.25 belongs to cell -1, while a bare cast would give 0.
    const Vector2 local = sceneObject().InverseTransformPoint(world.xy());
    return {static_cast<int>(std::floor(local.x)), static_cast<int>(std::floor(local.y))};
}

Vector3 TileMap::CellToWorld(Cell cell) const {
    const Vector2 p = sceneObject().TransformPoint({static_cast<float>(cell.x), static_cast<float>(cell.y)});
    return {p.x, p.y, sceneObject().position().z};
}

Vector3 TileMap::GetCellCenterWorld(Cell cell) const {
    const Vector2 p =
        sceneObject().TransformPoint({static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f});
    return {p.x, p.y, sceneObject().position().z};
}

bool TileMap::InGrid(Cell cell, int& index) const {
    const int gx = cell.x - origin_.x;
    const int gy = cell.y - origin_.y;
    if (gx < 0 || gy < 0 || gx >= width_ || gy >= height_) {
        return false;
    }
    // With origin (2, 1) and width 10, cell (5, 3) is grid (3, 2), index 23; dividing 23 by 10
    // gives row 2 back.
    index = gy * width_ + gx;
    return true;
}

Tile TileMap::GetTile(Cell cell) const {
    int index = 0;
    if (!InGrid(cell, index)) {
        return {};
    }
    const int id = ids_[static_cast<std::size_t>(index)];
    if (id < 0) {
        return {};
    }
    return {id, tileset_ ? tileset_->Info(id) : nullptr};
}

void TileMap::ClearTile(Cell cell) {
    int index = 0;
    if (!InGrid(cell, index) || ids_[static_cast<std::size_t>(index)] < 0) {
        return;
    }
    ids_[static_cast<std::size_t>(index)] = -1;
    --rowTiles_[static_cast<std::size_t>(index / width_)];
    ++version_;
    onCellChanged.Raise(cell);
}

void TileMap::SetTile(Cell cell, int id) {
    int index = 0;
    if (!InGrid(cell, index) || ids_[static_cast<std::size_t>(index)] == id) {
        return;
    }
    int& held = ids_[static_cast<std::size_t>(index)];
    // Empty to tile adds 1, tile to empty takes 1, tile to tile adds 0. This needs the old id, so
    // it comes before the write.
    rowTiles_[static_cast<std::size_t>(index / width_)] += (id >= 0 ? 1 : 0) - (held >= 0 ? 1 : 0);
    held = id;
    ++version_;
    onCellChanged.Raise(cell);
}

} // namespace engine
