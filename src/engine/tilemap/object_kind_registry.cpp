/*
 * Links the properties a kind declares to the values read for one placed object, by name. Both are
 * plain lists searched from the front, and a lookup gives a pointer into the list, or null when no
 * name matches. The typed getters assert that the name exists and holds the asked type, and fall
 * back to 0, false or an empty text where asserts are compiled out. Each declaring call returns
 * the kind, so calls can be chained.
 */
#include "engine/tilemap/object_kind_registry.hpp"

#include <cassert>

namespace engine {

std::string_view PropertyTypeName(PropertyType type) {
    switch (type) {
    case PropertyType::Int:
        return "int";
    case PropertyType::Float:
        return "float";
    case PropertyType::Bool:
        return "bool";
    case PropertyType::String:
        return "string";
    }
    return "string";
}

// The result points into `values`, so it holds only until that vector changes.
const PropertyValue* FindValue(const std::vector<NamedValue>& values, std::string_view name) {
    for (const NamedValue& v : values) {
        if (v.name == name) {
            return &v.value;
        }
    }
    return nullptr;
}

const PropertyValue* TiledObject::Find(std::string_view property) const {
    return FindValue(properties, property);
}

int TiledObject::Int(std::string_view property) const {
    const PropertyValue* v = Find(property);
    assert(v != nullptr && std::holds_alternative<int>(*v));
    return v != nullptr && std::holds_alternative<int>(*v) ? std::get<int>(*v) : 0;
}

float TiledObject::Float(std::string_view property) const {
    const PropertyValue* v = Find(property);
    // The stored type must match exactly: a property declared with Int and read with Float counts
    // as a mismatch.
    assert(v != nullptr && std::holds_alternative<float>(*v));
    return v != nullptr && std::holds_alternative<float>(*v) ? std::get<float>(*v) : 0.0f;
}

bool TiledObject::Bool(std::string_view property) const {
    const PropertyValue* v = Find(property);
    assert(v != nullptr && std::holds_alternative<bool>(*v));
    return v != nullptr && std::holds_alternative<bool>(*v) && std::get<bool>(*v);
}

const std::string& TiledObject::String(std::string_view property) const {
    // The function returns a reference, so its fallback must outlive the call.
    static const std::string empty;
    const PropertyValue* v = Find(property);
    assert(v != nullptr && std::holds_alternative<std::string>(*v));
    return v != nullptr && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : empty;
}

ObjectKind& ObjectKind::Declare(std::string name, PropertyType type, PropertyValue defaultValue) {
    // A name may be declared once: the level parser fills the first spec of a name, so a second
    // would keep its default.
    assert(FindProperty(name) == nullptr);
    properties_.push_back({std::move(name), type, std::move(defaultValue)});
    return *this;
}

ObjectKind& ObjectKind::Int(std::string name, int defaultValue) {
    return Declare(std::move(name), PropertyType::Int, defaultValue);
}

ObjectKind& ObjectKind::Float(std::string name, float defaultValue) {
    return Declare(std::move(name), PropertyType::Float, defaultValue);
}

ObjectKind& ObjectKind::Bool(std::string name, bool defaultValue) {
    return Declare(std::move(name), PropertyType::Bool, defaultValue);
}

ObjectKind& ObjectKind::String(std::string name, std::string defaultValue) {
    return Declare(std::move(name), PropertyType::String, std::move(defaultValue));
}

const PropertySpec* ObjectKind::FindProperty(std::string_view name) const {
    for (const PropertySpec& p : properties_) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

void ObjectKind::Build(SceneObject& object, const TiledObject& description) const {
    // A kind may have no function; its objects are then created and placed, with nothing added to
    // them.
    if (build_) {
        build_(object, description);
    }
}

ObjectKind& ObjectKindRegistry::Add(std::string name, ObjectKind::BuildFunction build) {
    for (ObjectKind& k : kinds_) {
        if (k.name() == name) {
            // Assigning in place keeps earlier references usable, but they now see the new kind,
            // whose property list starts empty and must be declared again.
            k = ObjectKind(std::move(name), std::move(build));
            return k;
        }
    }
    return kinds_.emplace_back(std::move(name), std::move(build));
}

const ObjectKind* ObjectKindRegistry::Find(std::string_view name) const {
    for (const ObjectKind& k : kinds_) {
        if (k.name() == name) {
            return &k;
        }
    }
    return nullptr;
}

} // namespace engine
