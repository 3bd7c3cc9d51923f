#pragma once
// The kinds of objects a level file may place, keyed by the Tiled object's type: the custom properties
// each kind accepts (name, type, default) and the function that builds the object on the main thread.
// The game registers its kinds once, before any level is loaded; level parsing on a worker thread then
// only reads the registry.
//
//   registry.Add("CoinMatic", BuildCoinMatic).Int("spawnCount", 4).Int("coinDirection", 0);

#include "engine/tilemap/tiled_map.hpp"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class TileMap;

struct PropertySpec {
    std::string name;
    PropertyType type = PropertyType::String;
    PropertyValue defaultValue;
};

class ObjectKind {
public:
    // Gets the new scene object (named, under its layer's parent, at the centre of its rectangle) and the
    // object's description with every declared property typed.
    using BuildFunction = std::function<void(SceneObject&, const TiledObject&)>;

    ObjectKind(std::string name, BuildFunction build) : name_(std::move(name)), build_(std::move(build)) {}

    ObjectKind& Int(std::string name, int defaultValue = 0);
    ObjectKind& Float(std::string name, float defaultValue = 0.0f);
    ObjectKind& Bool(std::string name, bool defaultValue = false);
    ObjectKind& String(std::string name, std::string defaultValue = {});

    const std::string& name() const { return name_; }
    const std::vector<PropertySpec>& properties() const { return properties_; }
    const PropertySpec* FindProperty(std::string_view name) const;
    void Build(SceneObject& object, const TiledObject& description) const;

private:
    ObjectKind& Declare(std::string name, PropertyType type, PropertyValue defaultValue);

    std::string name_;
    BuildFunction build_;
    std::vector<PropertySpec> properties_;
};

class ObjectKindRegistry {
public:
    // Called for every tile layer's new object after its TileMap (and collider) were added: renderers.
    using TileLayerFunction = std::function<void(SceneObject&, TileMap&, const TiledTileLayer&)>;

    // Adds a kind, or replaces the kind of that name.
    ObjectKind& Add(std::string name, ObjectKind::BuildFunction build);
    const ObjectKind* Find(std::string_view name) const;

    void OnTileLayer(TileLayerFunction function) { tileLayer_ = std::move(function); }
    const TileLayerFunction& tileLayer() const { return tileLayer_; }

private:
    std::deque<ObjectKind> kinds_; // references stay valid as kinds are added
    TileLayerFunction tileLayer_;
};

} // namespace engine
