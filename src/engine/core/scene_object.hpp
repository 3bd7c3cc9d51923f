#pragma once
// A scene object: a name, a tag, a physics layer, an active flag, a transform in a hierarchy, and the
// behaviours that give it life. Objects are created and destroyed through their world.

#include "engine/core/math.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
class World;

// The scene an object belongs to: a loaded scene's handle, or one of these.
inline constexpr int kPersistentScene = -1;
inline constexpr int kTemplateScene = -2;

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0: no object

    constexpr bool operator==(const ObjectId&) const = default;
};

// A 2D affine transform (with z carried along) from an object's local space to the world.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1; // x' = a x + c y + tx, y' = b x + d y + ty
    float tx = 0, ty = 0, tz = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine Then(const Affine& local) const; // this * local
    Affine Inverse() const;
};

class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    // Identity.
    const std::string& name() const { return name_; }
    void SetName(std::string_view name) { name_ = std::string(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_ = std::string(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    ObjectId id() const { return id_; }
    World& world() const { return *world_; }
    int scene() const;
    bool isTemplate() const { return scene() == kTemplateScene; }
    bool isPersistent() const { return scene() == kPersistentScene; }
    // Destroy was requested; the object goes at the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

    // Activation: an object is active in the hierarchy when it and all its ancestors are active. Templates
    // are never active in the hierarchy.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    SceneObject& root();
    const std::vector<SceneObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject* GetChild(int index) const { return children_[static_cast<std::size_t>(index)]; }
    // A child by name, or a descendant by a path of names ("Menu/Play"); active or not.
    SceneObject* FindChild(std::string_view path) const;
    // Makes this object the last child of `parent` (none: a root). With worldPositionStays the world
    // position is kept; otherwise the local values are kept.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    // "Canvas/MainMenu/Play".
    std::string Path() const;

    // Transform. Rotation is given as angles in degrees: y about the vertical axis (180 mirrors the
    // object left to right), z in the picture plane.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        TransformChanged();
    }
    const Vector3& localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 e) {
        localEuler_ = e;
        TransformChanged();
    }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        TransformChanged();
    }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    // World rotation angles (the sum of the hierarchy's angles).
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 world);
    // The product of the scales down the hierarchy.
    Vector3 lossyScale() const;
    // Moves the object by `delta` in world coordinates.
    void Translate(Vector3 delta);
    // True when the object draws mirrored (an odd number of half-turns about the vertical axis).
    bool mirrored() const;
    Affine localToWorld() const;
    Vector2 TransformPoint(Vector2 local) const { return localToWorld().Apply(local); }
    Vector2 InverseTransformPoint(Vector2 world) const { return localToWorld().Inverse().Apply(world); }
    // Grows whenever the world transform may have changed: this object's or an ancestor's local values, or
    // its place in the hierarchy. Lets colliders and renderers skip objects that did not move.
    std::uint64_t transformVersion() const {
        // A root's is its own: asked for every collider before most rays, so kept out of line only for
        // children.
        return parent_ == nullptr ? transformVersion_ : ChainTransformVersion();
    }
    // Changes whenever the tree this object belongs to (its root and everything under it) changes shape:
    // an object added, moved, destroyed, activated or deactivated in it, or a behaviour added, enabled or
    // disabled on one of its objects. Values are never reused, so a cache of what a tree holds is current
    // exactly while its root's version is the one it was built at.
    std::uint64_t hierarchyVersion() const;

    // Behaviours.
    template <class T, class... Args> T& AddBehaviour(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T> T* GetBehaviour() const {
        for (const auto& b : behaviours_) {
            if (auto* t = dynamic_cast<T*>(b.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> void GetBehaviours(std::vector<T*>& out) const {
        for (const auto& b : behaviours_) {
            if (auto* t = dynamic_cast<T*>(b.get())) {
                out.push_back(t);
            }
        }
    }
    // This object's behaviour of type T, else the first in its descendants (depth first).
    template <class T> T* GetBehaviourInChildren(bool includeInactive = false) const {
        if (T* t = GetBehaviour<T>()) {
            return t;
        }
        for (SceneObject* child : children_) {
            if (includeInactive || child->activeSelf()) {
                if (T* t = child->GetBehaviourInChildren<T>(includeInactive)) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

private:
    friend class World;
    friend class Behaviour;
    SceneObject(World& world, std::string_view name, int scene);
    void Attach(std::unique_ptr<Behaviour> behaviour);
    Affine LocalMatrix() const;
    void TransformChanged();
    std::uint64_t ChainTransformVersion() const;
    // The tree this object belongs to changed shape (see hierarchyVersion).
    void HierarchyChanged();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int scene_; // meaningful on roots; children follow their root
    ObjectId id_;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    Vector3 localPosition_;
    Vector3 localEuler_;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    std::uint64_t transformVersion_ = 0; // the world's transform clock at the last local change
    std::uint64_t hierarchyVersion_ = 0; // on roots: the world's hierarchy clock at the tree's last change
    // The world matrix as last worked out, and the transform clock then: it holds while nothing in the
    // chain up to the root has changed since (transformVersion() no newer than that).
    mutable Affine worldMatrix_;
    mutable std::uint64_t worldMatrixClock_ = 0;
    mutable bool worldMatrixKnown_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

// A weak reference to a scene object: Get() gives nullptr once the object has been destroyed.
class SceneObjectRef {
public:
    SceneObjectRef() = default;
    SceneObjectRef(SceneObject* object);
    SceneObject* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    SceneObject* operator->() const { return Get(); }
    bool operator==(const SceneObjectRef& o) const { return id_ == o.id_ && world_ == o.world_; }

private:
    World* world_ = nullptr;
    SceneObject* object_ = nullptr;
    ObjectId id_;
};

// A weak reference to a behaviour, gone with its scene object.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* behaviour);
    T* Get() const { return owner_.Get() != nullptr ? behaviour_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }

private:
    SceneObjectRef owner_;
    T* behaviour_ = nullptr;
};

} // namespace engine
