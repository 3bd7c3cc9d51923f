#pragma once
// The collider of a tile map on the same scene object: one shape per solid tile, by the tile's shape
// (a full square, a 45-degree slope rising to the right or to the left, or a one-way platform: a thin box
// along the cell's top edge). Clearing or setting a cell changes its shape at once. Faces shared by two
// solid tiles are inside the solid: rays pass them (see physics.hpp). The map may be moved, but not
// rotated or mirrored.

#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tilemap/tile_map.hpp"

#include <vector>

namespace engine {

class TileMapCollider : public BehaviourOf<TileMapCollider, Collider> {
public:
    // Height of a one-way platform's box below the cell's top edge.
    static constexpr float kOneWayThickness = 0.1f;

    TileMapCollider() = default;
    // A copy takes the settings, never the shapes.
    TileMapCollider(const TileMapCollider& o) : BehaviourOf(o) {}

protected:
    void AddShapes(Physics& physics) override;
    bool SyncShapes(Physics& physics) override;
    void RemoveShapes(Physics& physics) override;
    // Without its tile map yet, it looks for one before every ray.
    bool SyncEveryQuery() const override { return map_ == nullptr; }
    // Rays look up the cells under them in the grid.
    bool FindsOwnShapes() const override { return true; }
    void ShapesNear(Vector2 lower, Vector2 upper, ShapeVisitor& visitor) const override;
    bool IsInnerFace(std::uint32_t shapeKey, Vector2 point, Vector2 normal) const override;

private:
    // ShapesNear for an area near some shape, by the grid.
    [[gnu::noinline]] void VisitCellsNear(Vector2 lower, Vector2 upper, ShapeVisitor& visitor) const;
    void OnCellChanged(Cell cell);
    void OnTilesReset();
    void Attach(Physics& physics);
    void Detach(Physics& physics);
    void BuildAll(Physics& physics);
    void BuildCell(Physics& physics, int gridX, int gridY);
    void ClearShapes(Physics& physics);

    TileMap* map_ = nullptr;
    std::vector<ShapeId> cells_; // by grid index
    std::uint64_t seenVersion_ = 0;
    // Where the map's own (0, 0) was, and how long its unit steps were, when the shapes were built.
    Vector2 builtAt_;
    Vector2 builtScale_{1, 1};
    // A world box around every cell given a shape since the grid was last built (cleared cells stay in
    // it): rays more than two cells from it look at no cell (see ShapesNear and SetShapesReach).
    bool anyShape_ = false;
    Vector2 shapesLower_;
    Vector2 shapesUpper_;
};

} // namespace engine
