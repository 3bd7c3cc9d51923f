#pragma once
// Tiled level files (.tmx with CSV tile layers, tilesets in .tsx files or inside the map) into scenes.
//
// Parse reads and checks everything and touches no scene object, so it runs on a worker thread; Build
// creates the objects on the main thread and cannot fail. A file that is malformed or does not fit the
// game gives one error line "FILE:LINE: problem" and no map.
//
// Tile layers: custom properties `layer` (int: the physics layer), `tag` (string), `collider` (bool: add a
// TileMapCollider) and `order` (int: drawing order). Each becomes a scene object named after the layer, at
// the map's origin, with a TileMap of the layer's tiles (one tileset per layer). Tiles take the tileset's
// per-tile string property `shape`: full, slope_up, slope_down, oneway or none (a tile without it is
// full); other tile properties are kept as text.
//
// Object layers: each becomes a parent scene object named after the layer, with one child per object in
// file order; the layer's properties `layer` and `tag` give its objects their physics layer and tag (the
// parent keeps neither, so that finding objects by tag finds only the objects). An object's type ("type", or
// "class" in newer Tiled) names its kind in the ObjectKindRegistry, which lists the custom properties the
// kind accepts; an object without a type is a plain named object and may have no properties. Every object is
// placed at the centre of its rectangle in world units (a point object at the point): for a rectangle that is
// its middle, for a tile object the middle of the tile it shows. The kind's build function gets the object
// and its rectangle (`TiledObject::rect`) and adds the behaviours.

#include "engine/tilemap/object_kind_registry.hpp"
#include "engine/tilemap/tiled_map.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class World;

struct TiledParseResult {
    std::shared_ptr<const TiledMap> map; // null when the file failed
    std::string error;                   // "FILE:LINE: problem" when it failed
};

class TiledLoader {
public:
    // Reads the level file at `path` and the tileset files it names (relative to it).
    static TiledParseResult Parse(const std::filesystem::path& path, const ObjectKindRegistry& kinds);
    // The same for a file already in memory; `path` names it in errors and places its tilesets.
    static TiledParseResult ParseText(std::string_view text, const std::filesystem::path& path,
                                      const ObjectKindRegistry& kinds);
    // Creates the map's objects in the scene being built (or the active scene).
    static void Build(World& world, const TiledMap& map, const ObjectKindRegistry& kinds);
};

} // namespace engine
