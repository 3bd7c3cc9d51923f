/*
 * Builds scene objects for the physics tests inside a caller's world, and hands back the new
 * component by reference so a test can go on changing it or reach its scene object.
 */
#include "physics_support.hpp"

#include "shape_tileset.hpp"

namespace engine::testing {

TileMap& DrawTileMap(World& world, const std::vector<std::string>& rows, int layer, Vector3 position) {
    const int height = static_cast<int>(rows.size());
    // The first row sets the width for all, so there must be at least one row and none may be
    // shorter.
    const int width = static_cast<int>(rows.front().size());
    std::vector<int> ids(static_cast<std::size_t>(width * height), -1);
    for (int r = 0; r < height; ++r) {
        // Text runs top down but cells count upwards: of 8 rows, r = 0 becomes y = 7 and r = 6
        // becomes y = 1.
        const int y = height - 1 - r;
        for (int x = 0; x < width; ++x) {
            int id = -1;
            switch (rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)]) {
            case '#':
                id = test::kFull;
                break;
            case '/':
                id = test::kSlopeUp;
                break;
            case '\\':
                id = test::kSlopeDown;
                break;
            case '-':
                id = test::kOneWay;
                break;
            case '~':
                id = test::kDecoration;
                break;
            // Any other character, such as '.', keeps -1 and leaves the cell empty.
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
    map.SetTiles(test::ShapesTileset(), {0, 0}, width, height, std::move(ids));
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
