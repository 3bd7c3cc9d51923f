#pragma once
// A behaviour gives a scene object life: the world calls its hooks (see world.hpp for their order in a
// frame) and it can run timed routines. Game behaviours derive from BehaviourOf<T>, which lets object
// templates copy them.

#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Collider;
class World;
struct GameTime;

// Maps the objects of an object template to their copies, so that a copied behaviour can point at the
// copy of an object it referenced inside the template.
class CloneMap {
public:
    void Add(const SceneObject* original, SceneObject* copy) { objects_[original] = copy; }
    void Add(const Behaviour* original, Behaviour* copy) { behaviours_[original] = copy; }
    // The copy of `original`, or `original` itself when it lies outside the template.
    SceneObject* Map(SceneObject* original) const;
    template <class T> T* Map(T* original) const {
        auto it = behaviours_.find(original);
        return it == behaviours_.end() ? original : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<const SceneObject*, SceneObject*> objects_;
    std::unordered_map<const Behaviour*, Behaviour*> behaviours_;
};

class Behaviour {
public:
    Behaviour() = default;
    // Copies carry the settings of a behaviour, never its place in a world.
    Behaviour(const Behaviour& o) : enabled_(o.enabled_) {}
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour() = default;

    SceneObject& sceneObject() const { return *object_; }
    World& world() const { return object_->world(); }
    const GameTime& time() const;

    // The enabled flag; the hooks run only while the behaviour is enabled and its object is active in the
    // hierarchy.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && object_ != nullptr && object_->activeInHierarchy(); }

    // Timed routines.
    RoutineHandle StartRoutine(Routine routine);
    // Starts the routine this behaviour offers under `name` (see RoutineByName); an unknown name logs an
    // error and starts nothing.
    RoutineHandle StartRoutine(std::string_view name, std::string argument);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Hooks.
    virtual void OnCreate() {} // once, when the object is first active after the behaviour was added
    virtual void OnEnable() {} // each time the behaviour becomes active and enabled
    virtual void Start() {}    // once, before the behaviour's first frame
    // Every frame; and every frame after all per-frame updates and routines. Left as they are, they tell
    // the world so the first time they run, and it stops calling them (an override never calls these).
    virtual void Update() { updates_ = false; }
    virtual void LateUpdate() { lateUpdates_ = false; }
    virtual void OnDisable() {} // each time it stops being active and enabled
    virtual void OnDestroy() {} // when its object is destroyed (after OnDisable)
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}

    // Copies for object templates.
    virtual std::unique_ptr<Behaviour> Clone() const = 0;
    // Called on a copy after the whole template was copied.
    virtual void RemapReferences(const CloneMap& /*map*/) {}

protected:
    // Routines a behaviour can start by name with one text argument.
    virtual std::optional<Routine> RoutineByName(std::string_view /*name*/, std::string /*argument*/) {
        return std::nullopt;
    }

private:
    friend class World;
    friend class SceneObject;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false; // OnCreate has run
    bool started_ = false; // Start has run
    bool live_ = false;    // between OnEnable and OnDisable
    bool queuedStart_ = false;
    bool updates_ = true;     // Update may do something
    bool lateUpdates_ = true; // LateUpdate may do something
    // Places in the world's lists: of all behaviours, of those it calls Update and LateUpdate on.
    std::size_t listIndex_ = static_cast<std::size_t>(-1);
    std::size_t updateIndex_ = static_cast<std::size_t>(-1);
    std::size_t lateUpdateIndex_ = static_cast<std::size_t>(-1);
};

// Base for concrete behaviours: `class Coin : public BehaviourOf<Coin>`.
template <class Derived, class Base = Behaviour> class BehaviourOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Behaviour> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

template <class T> Ref<T>::Ref(T* behaviour) : behaviour_(behaviour) {
    if (behaviour != nullptr) {
        owner_ = SceneObjectRef(&behaviour->sceneObject());
    }
}

} // namespace engine
