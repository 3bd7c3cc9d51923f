#pragma once
// A tileset with one tile of each shape and no picture, for tile maps that tests and benchmarks draw in
// code.

#include "engine/tilemap/tileset.hpp"

#include <memory>

namespace test {

// Tile ids of the shapes tileset.
enum ShapeTile { kFull = 0, kSlopeUp = 1, kSlopeDown = 2, kOneWay = 3, kDecoration = 4 };

inline std::shared_ptr<const engine::Tileset> ShapesTileset() {
    auto tileset = std::make_shared<engine::Tileset>();
    tileset->name = "shapes";
    tileset->tileCount = 5;
    tileset->columns = 5;
    tileset->tiles.resize(5);
    tileset->tiles[kFull].shape = engine::TileShape::Full;
    tileset->tiles[kSlopeUp].shape = engine::TileShape::SlopeUp;
    tileset->tiles[kSlopeDown].shape = engine::TileShape::SlopeDown;
    tileset->tiles[kOneWay].shape = engine::TileShape::OneWay;
    tileset->tiles[kDecoration].shape = engine::TileShape::None;
    return tileset;
}

} // namespace test
