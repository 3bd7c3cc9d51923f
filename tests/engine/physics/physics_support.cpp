#include "physics_support.hpp"

namespace engine::testing {

std::shared_ptr<const Tileset> ShapesTileset() {
    auto tileset = std::make_shared<Tileset>();
    tileset->name = "shapes";
    tileset->tileCount = 5;
    tileset->columns = 5;
    tileset->tiles.resize(5);
    tileset->tiles[kFull].shape = TileShape::Full;
    tileset->tiles[kSlopeUp].shape = TileShape::SlopeUp;
    tileset->tiles[kSlopeDown].shape = TileShape::SlopeDown;
    tileset->tiles[kOneWay].shape = TileShape::OneWay;
    tileset->tiles[kDecoration].shape = TileShape::None;
    return tileset;
}

TileMap& DrawTileMap(World& world, const std::vector<std::string>& rows, int layer, Vector3 position) {
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows.front().size());
    std::vector<int> ids(static_cast<std::size_t>(width * height), -1);
    for (int r = 0; r < height; ++r) {
        const int y = height - 1 - r;
        for (int x = 0; x < width; ++x) {
            int id = -1;
            switch (rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)]) {
            case '#':
                id = kFull;
                break;
            case '/':
                id = kSlopeUp;
                break;
            case '\\':
                id = kSlopeDown;
                break;
            case '-':
                id = kOneWay;
                break;
            case '~':
                id = kDecoration;
                break;
            default:
                break;
            }
            ids[static_cast<std::size_t>(y * width + x)] = id;
        }
    }
    SceneObject& o = world.CreateObject("Tiles");
    o.SetLayer(layer);
    o.SetPosition(position);
    TileMap& map = o.AddBehaviour<TileMap>();
    map.SetTiles(ShapesTileset(), {0, 0}, width, height, std::move(ids));
    o.AddBehaviour<TileMapCollider>();
    return map;
}

BoxCollider& AddBox(World& world, const char* name, Vector2 center, Vector2 size, int layer, bool trigger) {
    SceneObject& o = world.CreateObject(name);
    o.SetLayer(layer);
    o.SetPosition(center);
    BoxCollider& box = o.AddBehaviour<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
}

} // namespace engine::testing
