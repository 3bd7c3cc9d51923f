#pragma once
// What a Tiled level file describes, in world units: plain data made by TiledLoader::Parse on a worker
// thread and turned into scene objects by TiledLoader::Build on the main thread.
//
// Coordinates: one tile is one world unit, the map's left edge is x = 0 and its bottom edge y = 0 (Tiled
// counts rows downward from the top; row r of an H-row map is cell y = H - 1 - r).

#include "engine/core/math.hpp"
#include "engine/tilemap/tileset.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A typed custom property value. The index follows PropertyType.
using PropertyValue = std::variant<int, float, bool, std::string>;

enum class PropertyType {
    Int,    // Tiled "int"
    Float,  // Tiled "float" (an "int" value is accepted too)
    Bool,   // Tiled "bool"
    String, // Tiled "string" (the default) or "file"
};

std::string_view PropertyTypeName(PropertyType type);

struct NamedValue {
    std::string name;
    PropertyValue value;
};

// The value named `name` among `values`, or null.
const PropertyValue* FindValue(const std::vector<NamedValue>& values, std::string_view name);

// A tile layer: a grid the size of the map, made into a scene object with a TileMap.
struct TiledTileLayer {
    std::string name;
    int physicsLayer = 0;         // property "layer"
    std::string tag = "Untagged"; // property "tag"
    bool collider = false;        // property "collider": add a TileMapCollider
    int order = 0;                // property "order": drawing order (higher draws over lower)
    int width = 0;
    int height = 0;
    // The tileset of the layer's tiles (null when the layer is empty) and their local ids, bottom row
    // first, -1 for an empty cell.
    std::shared_ptr<const Tileset> tileset;
    std::vector<int> ids;
};

enum class TiledObjectShape {
    Point,     // a point object: `rect` has no size
    Rectangle, // a rectangle object
    Tile,      // a tile object: a rectangle showing a tile
};

// One object of an object layer.
struct TiledObject {
    int id = 0;       // Tiled's object id
    std::string name; // its name, else its kind, else "Object"
    std::string kind; // its type ("type" or "class"); empty for a plain object
    TiledObjectShape shape = TiledObjectShape::Point;
    // World rectangle (for a point: the point, no size). The scene object is placed at its centre.
    Bounds rect;
    // A tile object's tile: its tileset and local id.
    std::shared_ptr<const Tileset> tileset;
    int tileId = -1;
    // Every property the kind declares, from the file or the kind's default, in the kind's order.
    std::vector<NamedValue> properties;

    // Typed reads of a declared property (the kind's registration guarantees name and type).
    int Int(std::string_view property) const;
    float Float(std::string_view property) const;
    bool Bool(std::string_view property) const;
    const std::string& String(std::string_view property) const;
    const PropertyValue* Find(std::string_view property) const;

    // Where an object that stands on something is placed: the bottom centre of its rectangle (a point
    // stands where it is).
    Vector3 Feet() const { return {rect.center.x, rect.min().y, 0.0f}; }
};

// An object layer: a parent scene object named after the layer with its objects as children, in file
// order. Its properties "layer" and "tag" are its objects' physics layer and tag (a kind may change them).
struct TiledObjectLayer {
    std::string name;
    int physicsLayer = 0;
    std::string tag = "Untagged";
    std::vector<TiledObject> objects;
};

struct TiledLayer {
    bool isTiles = true;
    TiledTileLayer tiles;     // when isTiles
    TiledObjectLayer objects; // otherwise
};

struct TiledMap {
    std::string path; // the level file, as named in error lines
    int width = 0;    // in tiles
    int height = 0;
    int tileWidth = 64; // pixels per world unit
    int tileHeight = 64;
    std::vector<TiledLayer> layers; // in file order
};

} // namespace engine
