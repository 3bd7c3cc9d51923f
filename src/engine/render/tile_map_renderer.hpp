#pragma once
// Draws the tile map on its scene object: only the cells inside the main camera's view, one quad per
// tile, all from the tileset's one picture so that a painter sends them in one batch. The grid is read
// as it is when the frame is drawn, so a cleared cell disappears in the frame it was cleared.

#include "engine/render/drawable.hpp"
#include "engine/render/image_store.hpp"

#include <memory>

namespace engine {

class TileMap;
struct Tileset;

class TileMapRenderer : public BehaviourOf<TileMapRenderer, Drawable> {
public:
    TileMapRenderer() = default;
    // A copy finds the tile map of its own object.
    TileMapRenderer(const TileMapRenderer& o) : BehaviourOf(o), color(o.color) {}

    Color color = Color::White();

    Bounds bounds() const override;
    void AddDrawItems(DrawList& list, const Bounds& view) const override;

private:
    const TileMap* map() const;
    ImageId ImageOf(const Tileset& tileset) const;

    mutable const TileMap* map_ = nullptr;
    mutable const Tileset* imageTileset_ = nullptr; // whose picture `image_` is
    mutable ImageId image_ = kNoImage;
};

} // namespace engine
