#include "engine/physics/tile_map_collider.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Which part of a cell side a tile's shape covers, as an interval along the side (0 to 1, from the
// side's lower or left end). `side` is the outward axis direction of that side.
bool CoversSide(TileShape shape, Vector2 side, float along) {
    constexpr float kTolerance = 1e-3f;
    const bool left = side.x < 0;
    const bool right = side.x > 0;
    const bool bottom = side.y < 0;
    const bool top = side.y > 0;
    switch (shape) {
    case TileShape::Full:
        return true;
    case TileShape::SlopeUp:
        return right || bottom;
    case TileShape::SlopeDown:
        return left || bottom;
    case TileShape::OneWay:
        return top || ((left || right) && along >= 1.0f - TileMapCollider::kOneWayThickness - kTolerance);
    case TileShape::None:
        break;
    }
    return false;
}

} // namespace

void TileMapCollider::AddShapes(Physics& physics) {
    map_ = sceneObject().GetBehaviour<TileMap>();
    if (map_ != nullptr) {
        Attach(physics);
    }
}

bool TileMapCollider::SyncShapes(Physics& physics) {
    if (map_ == nullptr) {
        // The tile map may be added after its collider.
        map_ = sceneObject().GetBehaviour<TileMap>();
        if (map_ == nullptr) {
            return false;
        }
        Attach(physics);
        return true;
    }
    if (sceneObject().transformVersion() == seenVersion_) {
        return false;
    }
    ClearShapes(physics);
    BuildAll(physics);
    return true;
}

void TileMapCollider::RemoveShapes(Physics& physics) {
    if (map_ != nullptr) {
        Detach(physics);
    }
    map_ = nullptr;
}

void TileMapCollider::Attach(Physics& physics) {
    map_->onCellChanged.Add(this, &TileMapCollider::OnCellChanged);
    map_->onTilesReset.Add(this, &TileMapCollider::OnTilesReset);
    BuildAll(physics);
}

void TileMapCollider::Detach(Physics& physics) {
    map_->onCellChanged.Remove(this, &TileMapCollider::OnCellChanged);
    map_->onTilesReset.Remove(this, &TileMapCollider::OnTilesReset);
    ClearShapes(physics);
}

void TileMapCollider::BuildAll(Physics& physics) {
    seenVersion_ = sceneObject().transformVersion();
    builtAt_ = sceneObject().TransformPoint({0, 0});
    builtScale_ = sceneObject().TransformPoint({1, 1}) - builtAt_;
    anyShape_ = false;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    SetShapesReach({kInfinity, kInfinity}, {-kInfinity, -kInfinity});
    cells_.assign(static_cast<std::size_t>(map_->width() * map_->height()), kNoShape);
    for (int y = 0; y < map_->height(); ++y) {
        for (int x = 0; x < map_->width(); ++x) {
            BuildCell(physics, x, y);
        }
    }
}

void TileMapCollider::ClearShapes(Physics& physics) {
    for (ShapeId& id : cells_) {
        physics.DestroyShape(id);
        id = kNoShape;
    }
}

void TileMapCollider::BuildCell(Physics& physics, int gridX, int gridY) {
    const auto key = static_cast<std::uint32_t>(gridY * map_->width() + gridX);
    ShapeId& slot = cells_[key];
    physics.DestroyShape(slot);
    slot = kNoShape;

    const TileShape shape = map_->ShapeAt(gridX, gridY);
    if (shape == TileShape::None) {
        return;
    }
    const float x = static_cast<float>(map_->origin().x + gridX);
    const float y = static_cast<float>(map_->origin().y + gridY);
    const SceneObject& o = sceneObject();
    const Vector2 lowerLeft = o.TransformPoint({x, y});
    const Vector2 lowerRight = o.TransformPoint({x + 1, y});
    const Vector2 upperRight = o.TransformPoint({x + 1, y + 1});
    const Vector2 upperLeft = o.TransformPoint({x, y + 1});
    const Vector2 cellLower{std::min(lowerLeft.x, upperRight.x), std::min(lowerLeft.y, upperRight.y)};
    const Vector2 cellUpper{std::max(lowerLeft.x, upperRight.x), std::max(lowerLeft.y, upperRight.y)};
    shapesLower_ = anyShape_
                       ? Vector2{std::min(shapesLower_.x, cellLower.x), std::min(shapesLower_.y, cellLower.y)}
                       : cellLower;
    shapesUpper_ = anyShape_
                       ? Vector2{std::max(shapesUpper_.x, cellUpper.x), std::max(shapesUpper_.y, cellUpper.y)}
                       : cellUpper;
    anyShape_ = true;
    // More than two cells from every shape: the cells VisitCellsNear works out, which reach a thousandth
    // of a cell past the area, would hold none with a shape (working out the cells only rounds, and does
    // so in order, so an area further out never lands on a nearer cell).
    const Vector2 margin{2.0f * std::abs(builtScale_.x), 2.0f * std::abs(builtScale_.y)};
    SetShapesReach(shapesLower_ - margin, shapesUpper_ + margin);
    switch (shape) {
    case TileShape::Full:
        slot = physics.CreateBox(*this, Bounds::FromMinMax(lowerLeft, upperRight), key);
        break;
    case TileShape::SlopeUp: {
        const Vector2 points[] = {lowerLeft, lowerRight, upperRight};
        slot = physics.CreatePolygon(*this, points, 3, key);
        break;
    }
    case TileShape::SlopeDown: {
        const Vector2 points[] = {lowerLeft, lowerRight, upperLeft};
        slot = physics.CreatePolygon(*this, points, 3, key);
        break;
    }
    case TileShape::OneWay: {
        const Vector2 lower = o.TransformPoint({x, y + 1 - kOneWayThickness});
        slot = physics.CreateBox(*this, Bounds::FromMinMax(lower, upperRight), key);
        break;
    }
    case TileShape::None:
        break;
    }
}

void TileMapCollider::OnCellChanged(Cell cell) {
    // Subscribed from Attach to Detach only, so registered and with a map.
    assert(physics() != nullptr && map_ != nullptr);
    // The map raises this for a cell of its grid, but a handler that ran before this one may have replaced
    // the grid: then OnTilesReset has rebuilt every cell already, and a cell now outside is let go.
    const int gridX = cell.x - map_->origin().x;
    const int gridY = cell.y - map_->origin().y;
    if (gridX < 0 || gridY < 0 || gridX >= map_->width() || gridY >= map_->height()) {
        return;
    }
    BuildCell(*physics(), gridX, gridY);
}

void TileMapCollider::OnTilesReset() {
    // Subscribed from Attach to Detach only, so registered and with a map.
    assert(physics() != nullptr && map_ != nullptr);
    ClearShapes(*physics());
    BuildAll(*physics());
}

void TileMapCollider::ShapesNear(Vector2 lower, Vector2 upper, ShapeVisitor& visitor) const {
    // Most rays pass most maps far from any shape (the physics asks OutOfReach itself before it calls).
    if (OutOfReach(lower, upper)) {
        return;
    }
    VisitCellsNear(lower, upper, visitor);
}

void TileMapCollider::VisitCellsNear(Vector2 lower, Vector2 upper, ShapeVisitor& visitor) const {
    if (map_ == nullptr || cells_.empty() || builtScale_.x == 0.0f || builtScale_.y == 0.0f) {
        return; // a map squashed flat has no shape a ray can meet
    }
    // In the map's own units, by the place and scale the shapes were built at.
    const Vector2 a{(lower.x - builtAt_.x) / builtScale_.x, (lower.y - builtAt_.y) / builtScale_.y};
    const Vector2 b{(upper.x - builtAt_.x) / builtScale_.x, (upper.y - builtAt_.y) / builtScale_.y};
    // Widened by a little so that a cell that only touches the area, or one that rounding on the way to
    // cell units puts just outside, is not left out.
    constexpr float kSlack = 1e-3f;
    const int width = map_->width();
    const int height = map_->height();
    // The cell under v: its floor, held to a range an int can take. Truncated and stepped down for the
    // negative, which equals std::floor on every clamped value (all of them are whole at 2^23 and over)
    // without its handling of rounding modes.
    const auto cell = [](float v, int origin) {
        const float held = std::clamp(v, -1e8f, 1e8f);
        const int truncated = static_cast<int>(held);
        return truncated - (static_cast<float>(truncated) > held ? 1 : 0) - origin;
    };
    const int x0 = std::max(cell(std::min(a.x, b.x) - kSlack, map_->origin().x), 0);
    const int y0 = std::max(cell(std::min(a.y, b.y) - kSlack, map_->origin().y), 0);
    const int x1 = std::min(cell(std::max(a.x, b.x) + kSlack, map_->origin().x), width - 1);
    const int y1 = std::min(cell(std::max(a.y, b.y) + kSlack, map_->origin().y), height - 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const ShapeId id = cells_[static_cast<std::size_t>(y * width + x)];
            if (id != kNoShape) {
                visitor.Visit(id);
            }
        }
    }
}

bool TileMapCollider::IsInnerFace(std::uint32_t shapeKey, Vector2 point, Vector2 normal) const {
    // Only the axis-aligned sides of a cell can be shared.
    const bool vertical = std::abs(normal.x) == 1.0f;
    const bool horizontal = std::abs(normal.y) == 1.0f;
    if (map_ == nullptr || (!vertical && !horizontal)) {
        return false;
    }
    const int width = map_->width();
    const int gridX = static_cast<int>(shapeKey) % width;
    const int gridY = static_cast<int>(shapeKey) / width;
    const int nextX = gridX + static_cast<int>(normal.x);
    const int nextY = gridY + static_cast<int>(normal.y);
    if (nextX < 0 || nextY < 0 || nextX >= width || nextY >= map_->height()) {
        return false;
    }
    // Nothing next door covers no side (mostly the air above the ground): no need to place the point.
    const TileShape next = map_->ShapeAt(nextX, nextY);
    if (next == TileShape::None) {
        return false;
    }
    // The point in cell units: on the cell's boundary when the face is a side of the cell.
    const Vector2 local = sceneObject().InverseTransformPoint(point);
    const float u = local.x - static_cast<float>(map_->origin().x + gridX);
    const float v = local.y - static_cast<float>(map_->origin().y + gridY);
    constexpr float kOnSide = 1e-3f;
    const float across = vertical ? (normal.x > 0 ? u - 1 : u) : (normal.y > 0 ? v - 1 : v);
    if (std::abs(across) > kOnSide) {
        return false; // a face inside the cell (a one-way platform's underside)
    }
    return CoversSide(next, -normal, vertical ? v : u);
}

} // namespace engine
