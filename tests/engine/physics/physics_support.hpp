#pragma once
// Small scenes for the physics tests: tile maps drawn as text and boxes.

#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/tilemap/tile_map.hpp"

#include <string>
#include <vector>

namespace engine::testing {

// A tile map with a collider drawn as rows of text, the top row first; the bottom row is cell y = 0.
// '#' full, '/' slope rising to the right, '\' slope rising to the left, '-' one-way, '~' decoration.
TileMap& DrawTileMap(World& world, const std::vector<std::string>& rows, int layer = 9,
                     Vector3 position = {});

BoxCollider& AddBox(World& world, const char* name, Vector2 center, Vector2 size, int layer = 9,
                    bool trigger = false);

} // namespace engine::testing
