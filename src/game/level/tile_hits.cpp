#include "game/level/tile_hits.hpp"

#include "engine/anim/animator.hpp"
#include "engine/physics/raycast_hit.hpp"

namespace game {
namespace {
constexpr float kIntoFace = 0.01f;
}

engine::Cell StruckCell(const engine::TileMap& map, const engine::RaycastHit& hit) {
    // The normal faces the ray: going against it goes into what was struck.
    const engine::Vector2 inside = hit.point - hit.normal * kIntoFace;
    return map.WorldToCell({inside.x, inside.y, 0.0f});
}

bool IsSpentBox(const engine::Animator& box) {
    return box.currentStateName() == "SuprizeHit" || box.GetTrigger("hit");
}

} // namespace game
