#pragma once
// What the runner's head struck, as the tile-map behaviours read it.

#include "engine/tilemap/tile_map.hpp"

namespace engine {
class Animator;
struct RaycastHit;
} // namespace engine

namespace game {

// The cell of `map` behind the struck face: the hit point taken a hair beyond the face along the ray, so
// that a point that lies on the cell's edge (as a brick's underside does) finds the brick, not the air
// cell below it.
engine::Cell StruckCell(const engine::TileMap& map, const engine::RaycastHit& hit);

// A surprise box that has yielded its coin: in its state "SuprizeHit", or with its "hit" still pending
// from a strike earlier in this frame.
bool IsSpentBox(const engine::Animator& box);

} // namespace game
