/*
 * Hands out and takes back scene objects through one queue per entry, where Pool[i] belongs to
 * Entries[i]. OnCreate settles which pool is the live one, and Start then fills the queues.
 * Requests go through TakeFront, with NewCopy as the fallback, and returned objects go through
 * Keep.
 */
#include "game/level/object_pool.hpp"

#include <cassert>

namespace game {

void ObjectPool::OnCreate() {
    if (instance_ == nullptr) {
        instance_ = this;
        world().MakePersistent(sceneObject());
    } else if (instance_ != this) {
        world().Destroy(sceneObject());
    }
}

// Only the registered pool clears the pointer; a second pool that is destroyed must not unregister
// the live one.
ObjectPool::~ObjectPool() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void ObjectPool::OnDestroy() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void ObjectPool::Start() {
    if (instance_ != this) {
        return; // a second pool, on its way out
    }
    ContainerObject = &world().CreateObject("ObjectPool");
    ContainerObject->SetPosition(kContainerPosition);
    // The copies live as long as the pool: its container goes from scene to scene with it.
    world().MakePersistent(*ContainerObject);

    // Sized before the loop because PoolObject indexes Pool by entry number.
    Pool.assign(Entries.size(), {});
    for (const ObjectPoolEntry& entry : Entries) {
        for (std::int32_t i = 0; i < entry.Count; ++i) {
            engine::SceneObject& copy = NewCopy(entry);
            copy.SetPosition(kContainerPosition);
            // PoolObject picks the first entry with the copy's name. Two entries of one name with
            // counts 3 and 2 therefore put 5 copies in the first list and none in the second.
            PoolObject(copy);
        }
    }
}

engine::SceneObject* ObjectPool::GetObjectForType(std::string_view objectType, bool onlyPooled) {
    // Before the pool's first frame its lists do not exist yet: nothing is pooled.
    for (std::size_t i = 0; i < Entries.size() && i < Pool.size(); ++i) {
        if (!Entries[i].Prefab || Entries[i].Prefab.name() != objectType) {
            continue;
        }
        if (engine::SceneObject* taken = TakeFront(Pool[i])) {
            return taken;
        }
        // A new copy is made at the first matching entry whose list is empty, so later entries of
        // the same name are tried only when `onlyPooled` is set.
        if (!onlyPooled) {
            return &NewCopy(Entries[i]);
        }
        // A later entry of the same name may still have objects.
    }
    return nullptr;
}

engine::SceneObject* ObjectPool::GetObjectForTypeInt(std::int32_t objectType, bool onlyPooled) {
    // A negative number becomes a very large index, so the one comparison in the assert covers
    // both ends of the range.
    const auto index = static_cast<std::size_t>(objectType);
    assert(index < Entries.size() && index < Pool.size());
    if (engine::SceneObject* taken = TakeFront(Pool[index])) {
        return taken;
    }
    return onlyPooled ? nullptr : &NewCopy(Entries[index]);
}

void ObjectPool::PoolObject(engine::SceneObject& obj) {
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        if (Entries[i].Prefab && Entries[i].Prefab.name() == obj.name()) {
            Keep(obj, Pool[i]);
            return;
        }
    }
}

void ObjectPool::PoolObjectType(engine::SceneObject& obj, std::int32_t objectType) {
    const auto index = static_cast<std::size_t>(objectType);
    assert(index < Pool.size());
    Keep(obj, Pool[index]);
}

engine::SceneObject* ObjectPool::TakeFront(std::deque<engine::SceneObjectRef>& list) {
    while (!list.empty()) {
        engine::SceneObject* obj = list.front().Get();
        // Removed before it is tested, so a reference to a destroyed object leaves the list for
        // good.
        list.pop_front();
        if (obj == nullptr || obj->destroyRequested()) {
            continue;
        }
        obj->SetParent(nullptr);
        world().MoveToActiveScene(*obj);
        return obj;
    }
    return nullptr;
}

engine::SceneObject& ObjectPool::NewCopy(const ObjectPoolEntry& entry) {
    engine::SceneObject& copy = world().Instantiate(entry.Prefab);
    // PoolObject finds the list by comparing names, so the copy must carry exactly the template's
    // name to be put back.
    copy.SetName(entry.Prefab.name());
    return copy;
}

void ObjectPool::Keep(engine::SceneObject& obj, std::deque<engine::SceneObjectRef>& list) {
    assert(ContainerObject != nullptr && "objects are pooled from the pool's first frame on");
    obj.SetActive(false);
    obj.SetParent(ContainerObject);
    list.emplace_back(&obj);
}

} // namespace game
