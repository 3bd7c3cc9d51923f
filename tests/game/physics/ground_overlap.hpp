#pragma once
// How deep a box sits inside the solid tiles of a world: the ground, walls, slopes and bricks (layer 9,
// tile maps other than the small obstacles, which the runner is meant to pass through). Worked out from
// the tiles' shapes themselves, not from ray casts, so that it does not share the controller's faults.

#include "engine/core/world.hpp"
#include "engine/tilemap/tile_map.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace test {

struct BoxExtent {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

struct Overlap {
    float depth = 0.0f; // the smaller of the overlap's width and height; 0 when the box is clear
    int cellX = 0;
    int cellY = 0;
};

// The overlap of `box` with the solid part of one cell whose lower-left corner is (x, y).
inline float CellOverlap(engine::TileShape shape, float x, float y, const BoxExtent& box) {
    const float a = std::max(box.left, x);
    const float b = std::min(box.right, x + 1.0f);
    if (!(b > a) || !(box.top > y)) {
        return 0.0f;
    }
    const float above = std::max(0.0f, box.bottom - y); // how far up the cell the box's bottom is
    float width = 0.0f;
    float highest = 0.0f; // the solid's top over [a, b], from the cell's bottom
    switch (shape) {
    case engine::TileShape::Full:
        width = b - a;
        highest = 1.0f;
        break;
    case engine::TileShape::SlopeUp: // solid below y + (x' - x)
        width = b - std::max(a, x + above);
        highest = b - x;
        break;
    case engine::TileShape::SlopeDown: // solid below y + (x + 1 - x')
        width = std::min(b, x + 1.0f - above) - a;
        highest = x + 1.0f - a;
        break;
    default:
        return 0.0f;
    }
    const float height = std::min(y + highest, box.top) - std::max(box.bottom, y);
    return std::max(0.0f, std::min(width, height));
}

// The world's tile maps of solid tiles.
inline std::vector<const engine::TileMap*> SolidTileMaps(const engine::World& world) {
    std::vector<engine::TileMap*> maps;
    world.FindObjectsOfType(maps);
    std::vector<const engine::TileMap*> solid;
    for (const engine::TileMap* map : maps) {
        const engine::SceneObject& o = map->sceneObject();
        if (o.layer() == 9 && !o.CompareTag("SmallObstacleTileMap")) {
            solid.push_back(map);
        }
    }
    return solid;
}

// The deepest overlap of `box` with the solid tiles of `maps`.
inline Overlap SolidOverlap(const std::vector<const engine::TileMap*>& maps, const BoxExtent& box) {
    Overlap deepest;
    for (const engine::TileMap* map : maps) {
        const engine::Cell first = map->WorldToCell({box.left, box.bottom, 0.0f});
        const engine::Cell last = map->WorldToCell({box.right, box.top, 0.0f});
        for (int cy = first.y; cy <= last.y; ++cy) {
            for (int cx = first.x; cx <= last.x; ++cx) {
                const int gx = cx - map->origin().x;
                const int gy = cy - map->origin().y;
                if (gx < 0 || gy < 0 || gx >= map->width() || gy >= map->height()) {
                    continue;
                }
                const engine::Vector3 corner = map->CellToWorld({cx, cy});
                const float depth = CellOverlap(map->ShapeAt(gx, gy), corner.x, corner.y, box);
                if (depth > deepest.depth) {
                    deepest = {depth, cx, cy};
                }
            }
        }
    }
    return deepest;
}

} // namespace test
