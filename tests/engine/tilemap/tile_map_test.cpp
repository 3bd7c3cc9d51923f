// Tile maps: cells and world positions (negative ones too), reading and clearing cells.

#include "engine/core/world.hpp"
#include "engine/tilemap/tile_map.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Puts a TileMap on one object per test and checks the arithmetic between world positions, cells
// and stored tiles. The object's position is the grid's origin, so moving the object shifts the
// conversions in both directions. The last test fills a small grid, then clears cells and records
// what the map's change event reports.
struct CellCase {
    Vector3 world;
    Cell cell;
};

TEST(TileMapTest, WorldToCellFloorsOnBothAxes) {
    World world;
    SceneObject& at0 = world.CreateObject("Map");
    TileMap& map = at0.AddBehaviour<TileMap>();
    // The negative rows tell flooring from truncation: -1.5 floors to cell -2 where a cast to int
    // would give -1. Whole numbers belong to the cell they start, so -3.0 is cell -3.
    const CellCase cases[] = {
        {{0.0f, 0.0f}, {0, 0}},      {{0.99f, 0.99f}, {0, 0}},     {{1.0f, 1.0f}, {1, 1}},
        {{-0.01f, 0.5f}, {-1, 0}},   {{0.5f, -0.01f}, {0, -1}},    {{-1.0f, -1.0f}, {-1, -1}},
        {{-1.5f, -2.25f}, {-2, -3}}, {{228.5f, 23.9f}, {228, 23}}, {{-3.0f, -5.0f}, {-3, -5}},
    };
    for (const CellCase& c : cases) {
        EXPECT_EQ(map.WorldToCell(c.world), c.cell) << c.world.x << ", " << c.world.y;
    }
    // A map placed away from the origin counts cells from its own position.
    at0.SetPosition({10.0f, -4.0f, 0.0f});
    // Relative to the map this point is (-0.5, -0.5), hence cell (-1, -1).
    EXPECT_EQ(map.WorldToCell({9.5f, -4.5f}), (Cell{-1, -1}));
    EXPECT_EQ(map.WorldToCell({10.0f, -4.0f}), (Cell{0, 0}));
}

TEST(TileMapTest, CellToWorldIsTheLowerLeftCorner) {
    World world;
    SceneObject& o = world.CreateObject("Map");
    TileMap& map = o.AddBehaviour<TileMap>();
    EXPECT_EQ(map.CellToWorld({-3, -2}), Vector3(-3.0f, -2.0f, 0.0f));
    EXPECT_EQ(map.GetCellCenterWorld({-3, -2}), Vector3(-2.5f, -1.5f, 0.0f));
    o.SetPosition({10.0f, -4.0f, 1.0f});
    // The corner is the cell plus the object's position: -1 + 10 = 9 and 2 - 4 = -2, with z taken
    // from the object.
    EXPECT_EQ(map.CellToWorld({-1, 2}), Vector3(9.0f, -2.0f, 1.0f));
    EXPECT_EQ(map.GetCellCenterWorld({-1, 2}), Vector3(9.5f, -1.5f, 1.0f));
    // Round trip for every cell around the origin.
    for (int y = -3; y <= 3; ++y) {
        for (int x = -3; x <= 3; ++x) {
            EXPECT_EQ(map.WorldToCell(map.CellToWorld({x, y})), (Cell{x, y}));
            EXPECT_EQ(map.WorldToCell(map.GetCellCenterWorld({x, y})), (Cell{x, y}));
        }
    }
}

TEST(TileMapTest, ReadsAndClearsCellsOfAGridWithANegativeOrigin) {
    World world;
    auto tileset = std::make_shared<Tileset>();
    tileset->tiles.resize(2);
    tileset->tiles[0].shape = TileShape::Full;
    tileset->tiles[1].shape = TileShape::OneWay;
    tileset->tiles[1].properties["kind"] = "platform";
    TileMap& map = world.CreateObject("Map").AddBehaviour<TileMap>();
    // Cells (-2..0, -1..0), bottom row first.
    map.SetTiles(tileset, {-2, -1}, 3, 2, {0, -1, 1, /**/ -1, 0, -1});
    EXPECT_EQ(map.GetTile({-2, -1}).id, 0);
    EXPECT_FALSE(map.GetTile({-1, -1}));
    // Ids run along a row, then up: cell (0, -1) is column 2 of row 0, so it holds the third id,
    // 1. An id of -1 is an empty cell.
    EXPECT_EQ(map.GetTile({0, -1}).info->shape, TileShape::OneWay);
    EXPECT_EQ(map.GetTile({0, -1}).info->properties.at("kind"), "platform");
    EXPECT_EQ(map.GetTile({-1, 0}).id, 0);
    EXPECT_FALSE(map.GetTile({-3, 0})) << "outside the grid";
    EXPECT_FALSE(map.GetTile({1, 0}));

    std::vector<Cell> changed;
    map.onCellChanged.Add([&](Cell c) { changed.push_back(c); });
    map.ClearTile({-1, 0});
    map.ClearTile({-1, 0}); // already empty: no change
    map.ClearTile({5, 5});  // outside: no change
    EXPECT_FALSE(map.HasTile({-1, 0}));
    EXPECT_EQ(changed, std::vector<Cell>{(Cell{-1, 0})});
    // ShapeAt counts columns and rows from the grid's own corner, not in cells: (0, 0) here is
    // cell (-2, -1). Cell (0, 0) itself is empty.
    EXPECT_EQ(map.ShapeAt(0, 0), TileShape::Full);
    EXPECT_EQ(map.ShapeAt(1, 0), TileShape::None);
    EXPECT_EQ(map.ShapeAt(2, 0), TileShape::OneWay);
}

} // namespace
} // namespace engine
