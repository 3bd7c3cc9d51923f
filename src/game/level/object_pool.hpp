#pragma once
// A general object pool: a persistent behaviour that, before its first frame, makes a configured number
// of inactive copies of each of its templates and keeps them per template, oldest first; objects are
// taken out from the front (or made anew) and put back at the end. There is one pool for the whole run:
// a second one that comes to life destroys its own object.

#include "engine/core/behaviour.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

namespace game {

// What one list of the pool holds copies of, and how many it makes at the start.
struct ObjectPoolEntry {
    engine::ObjectTemplate Prefab; // entries are matched by the template's name
    std::int32_t Count = 0;
    std::int32_t type = 0; // a number for the entry; no operation reads it
};

class ObjectPool : public engine::BehaviourOf<ObjectPool> {
public:
    // Where the pool keeps its copies, off screen.
    static constexpr engine::Vector3 kContainerPosition{0.0f, 50.0f, 0.0f};

    // The one live pool, or none.
    static ObjectPool* instance() { return instance_; }

    std::vector<ObjectPoolEntry> Entries;
    // Per entry, at the same index: the objects available for taking, oldest first. An object destroyed
    // while pooled is skipped when it comes to the front.
    std::vector<std::deque<engine::SceneObjectRef>> Pool;
    engine::SceneObject* ContainerObject = nullptr;

    ObjectPool() = default;
    ObjectPool(const ObjectPool& o) : BehaviourOf(o), Entries(o.Entries) {}
    // A pool that goes with its world (without hooks) leaves no registration behind.
    ~ObjectPool() override;

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    // The oldest pooled copy of the first entry named `objectType` that has one (moved to the scene root of
    // the active scene, still inactive), else a new copy of that entry's template unless `onlyPooled`;
    // none when no entry serves.
    engine::SceneObject* GetObjectForType(std::string_view objectType, bool onlyPooled);
    engine::SceneObject* GetObjectForTypeInt(std::int32_t objectType, bool onlyPooled);
    // Puts `obj` back (inactive, under the container) in the list of the first entry whose template has
    // its name; an object of no entry's name is left as it is.
    void PoolObject(engine::SceneObject& obj);
    void PoolObjectType(engine::SceneObject& obj, std::int32_t objectType);

private:
    static inline ObjectPool* instance_ = nullptr;

    // The front of the list, detached into the active scene; null when the list is empty.
    engine::SceneObject* TakeFront(std::deque<engine::SceneObjectRef>& list);
    engine::SceneObject& NewCopy(const ObjectPoolEntry& entry);
    void Keep(engine::SceneObject& obj, std::deque<engine::SceneObjectRef>& list);
};

} // namespace game
