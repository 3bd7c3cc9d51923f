#pragma once
// The world: every scene object and behaviour, the frame loop, scenes, object templates, game time, timed
// routines and the engine's subsystems.
//
// One frame (Step), in this order:
//  1. game time advances (frame time capped at 1/3 s, times the time scale);
//  2. subsystems' BeginFrame: input;
//  3. Start of every behaviour that has not started yet and is active and enabled (also of those
//     created by these Start hooks), in creation order;
//  4. Update of every started, active and enabled behaviour, in creation order;
//  5. timed routines whose waits are over resume, in the order they were started;
//  6. LateUpdate, like Update;
//  7. subsystems' AfterUpdate: trigger contacts, then visibility changes;
//  8. subsystems' Draw;
//  9. end of frame: delayed destructions that are due, then destruction of the objects destroyed this
//     frame (OnDisable, OnDestroy), a requested scene switch, the subsystems' EndFrame and the commit of
//     the preference store.
// Behaviours created during a frame get OnCreate and OnEnable at once and Start in the next frame. With a
// fixed frame time and the same input two runs give the same frames.

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_time.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/subsystem.hpp"

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

// A stored object with its behaviours and children, from which copies are made at run time.
class ObjectTemplate {
public:
    ObjectTemplate() = default;
    explicit ObjectTemplate(SceneObject* root) : root_(root) {}
    SceneObject* root() const { return root_; }
    const std::string& name() const;
    explicit operator bool() const { return root_ != nullptr; }

private:
    SceneObject* root_ = nullptr;
};

class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // --- The frame loop ---
    void Step(float frameSeconds);
    GameTime& time() { return time_; }
    const GameTime& time() const { return time_; }
    RoutineScheduler& routines() { return routines_; }

    // --- Objects ---
    // A new active object at the scene root (or under `parent`), in the scene being built or the active
    // scene. Under a template it becomes part of that template.
    SceneObject& CreateObject(std::string_view name, SceneObject* parent = nullptr);
    // Destroys the object with its children and behaviours at the end of this frame.
    void Destroy(SceneObject& object);
    // Destroys it after `seconds` of game time.
    void Destroy(SceneObject& object, float seconds);
    // Keeps the object's root alive across single-mode scene loads.
    void MakePersistent(SceneObject& object);
    // Gives the object's root to the scene new objects go to (the active scene, or the one being built):
    // it ends with that scene from now on, as if it had been created there.
    void MoveToActiveScene(SceneObject& object);
    SceneObject* Resolve(ObjectId id) const;

    // --- Finding (objects active in the hierarchy, in loaded scenes and persistent objects) ---
    template <class T> T* FindObjectOfType() const {
        for (Behaviour* b : behaviours_) {
            if (b != nullptr && b->object_->activeInHierarchy() && !b->object_->destroyRequested()) {
                if (auto* t = dynamic_cast<T*>(b)) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T> void FindObjectsOfType(std::vector<T*>& out) const {
        for (Behaviour* b : behaviours_) {
            if (b != nullptr && b->object_->activeInHierarchy() && !b->object_->destroyRequested()) {
                if (auto* t = dynamic_cast<T*>(b)) {
                    out.push_back(t);
                }
            }
        }
    }
    // An object by name, or by a path from a root ("Canvas/MainMenu/Play"); either way it must be active in
    // the hierarchy (so every part of a path is active) and not about to be destroyed.
    SceneObject* Find(std::string_view nameOrPath) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    int CountWithTag(std::string_view tag) const;
    // The root objects in creation order (templates excluded).
    void Roots(std::vector<SceneObject*>& out) const;

    // --- Object templates ---
    // A new, empty template root; build it like any object (CreateObject with it as parent, AddBehaviour).
    // Templates are kept by the world for its whole life.
    ObjectTemplate CreateTemplate(std::string_view name);
    ObjectTemplate FindTemplate(std::string_view name) const;
    // A copy at the scene root, at the template's own position and rotation.
    SceneObject& Instantiate(ObjectTemplate t);
    // A copy at the scene root at `position`, with no rotation.
    SceneObject& Instantiate(ObjectTemplate t, Vector3 position);
    // A copy as the last child of `parent`, keeping the template's local values.
    SceneObject& Instantiate(ObjectTemplate t, SceneObject& parent);

    // --- Scenes ---
    // Build indices follow the order of registration.
    void RegisterScene(SceneDefinition definition);
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    int BuildIndexOf(std::string_view name) const;
    // Loads the scene with build index 0 now (the program's start).
    bool LoadFirstScene();
    // Loads a scene in single mode at the end of this frame. An unknown name logs an error and changes
    // nothing.
    void LoadScene(std::string_view name);
    // Loads a scene in the background: its files are read on a worker thread and its objects created on
    // the main thread when activation is allowed. Null for an unknown name (an error is logged).
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
    // With a fixed frame time, the frame on which a background load is ready must not depend on how fast
    // the disk or the worker thread is: the end of the frame that asked for it waits for the files, so
    // two runs with the same input give the same frames. A run on the real clock turns this off, so that
    // its frames keep coming while the files are read.
    void SetDeterministicLoads(bool on) { deterministicLoads_ = on; }
    const Scene& activeScene() const { return activeScene_; }
    // Raised after a scene's objects were created and got OnCreate and OnEnable, also for the first scene.
    Event<const Scene&, LoadSceneMode> sceneLoaded;

    // --- Subsystems ---
    template <class T> T& Get() {
        if (T* t = Find<T>()) {
            return *t;
        }
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        AddSubsystem(typeid(T), std::move(owned));
        return ref;
    }
    template <class T> T* Find() const {
        // Found by the address of the type's record first: comparing records by their names, which the
        // general test does for every one that differs, is too slow for the lookups of every frame. A type
        // can have more than one record (one per shared library), so the names decide when no address
        // matches.
        const std::type_info& wanted = typeid(T);
        for (const auto& entry : subsystems_) {
            if (entry.info == &wanted) {
                return static_cast<T*>(entry.subsystem.get());
            }
        }
        for (const auto& entry : subsystems_) {
            if (*entry.info == wanted) {
                return static_cast<T*>(entry.subsystem.get());
            }
        }
        return nullptr;
    }

    // Advances with every change of any object's transform (see SceneObject::transformVersion): while it
    // stands still, nothing has moved.
    std::uint64_t transformClock() const { return transformClock_; }
    // The object whose transform changed last, when the clock last advanced (it may be gone since).
    ObjectId lastTransformChanged() const { return lastTransformChanged_; }

    // Counts for tests and reports.
    int ObjectCount() const;
    int BehaviourCount() const;

private:
    friend class SceneObject;
    friend class Behaviour;
    friend class SceneObjectRef;

    struct Slot {
        std::unique_ptr<SceneObject> object;
        std::uint32_t generation = 1;
    };
    struct DelayedDestroy {
        SceneObjectRef object;
        double at;
    };
    struct PendingLoad {
        std::shared_ptr<SceneLoad> load;
        int buildIndex;
        std::future<ScenePreparation> preparation;
        bool prepared = false;
        ScenePreparation result;
    };
    struct SubsystemEntry {
        const std::type_info* info;
        std::unique_ptr<Subsystem> subsystem;
    };

    // Object life.
    SceneObject& NewObject(std::string_view name, int scene);
    void OnBehaviourAttached(Behaviour& b);
    // OnCreate if it has not run yet, then OnEnable if the behaviour is enabled and its object active.
    void Wake(Behaviour& b);
    void ActivationChanged(SceneObject& object, bool wasActive);
    void Activate(SceneObject& object);
    void Deactivate(SceneObject& object);
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void RequestDestroy(SceneObject& object);
    void MarkDestroyRequested(SceneObject& object);
    void DestroyNow(SceneObject& object);
    void FreeObject(SceneObject& object);
    SceneObject& CopyTree(const SceneObject& original, SceneObject* parent, int scene, CloneMap& map,
                          std::vector<SceneObject*>& copies);
    // A copy under `parent` (none: at the scene root), at `position` with no rotation if one is given,
    // else keeping the template's local values.
    SceneObject& InstantiateCopy(ObjectTemplate t, SceneObject* parent, std::optional<Vector3> position);

    // Frame phases.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void EndOfFrame();
    void CompactLists();
    // Prepares and switches to the scene at once; false (with the preparation's error line) when it failed.
    bool LoadSceneNow(int buildIndex);
    // The build index of a scene to load, or -1 after an error line for a name that is not registered.
    int BuildIndexToLoad(std::string_view name) const;
    void PollLoads();
    void SwitchScene(int buildIndex, const ScenePreparation& preparation);
    void AddSubsystem(const std::type_info& type, std::unique_ptr<Subsystem> subsystem);

    GameTime time_;
    RoutineScheduler routines_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<SceneObject*> roots_;
    std::vector<Behaviour*> behaviours_; // creation order; null where one was destroyed
    // Those of behaviours_ whose Update or LateUpdate may do something, in creation order; null where one
    // was destroyed or its hook turned out to do nothing.
    std::vector<Behaviour*> updaters_;
    std::vector<Behaviour*> lateUpdaters_;
    std::vector<Behaviour*> startQueue_;
    std::vector<ObjectId> destroyQueue_;     // ids: an entry may go with an ancestor first
    std::vector<SceneObject*> destroyStack_; // DestroyNow's walk of a subtree, kept to spare an allocation
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<SceneObject*> templates_;
    std::vector<SceneDefinition> scenes_;
    std::vector<SubsystemEntry> subsystems_;
    std::vector<PendingLoad> pendingLoads_;
    Scene activeScene_;
    int nextSceneHandle_ = 1;
    int buildingScene_ = 0;   // the scene new objects go to
    bool deferHooks_ = false; // while a scene is being built
    bool deterministicLoads_ = true;
    std::vector<Behaviour*> deferred_;
    int requestedScene_ = -1; // build index of a LoadScene request
    bool compactBehaviours_ = false;
    std::uint64_t transformClock_ = 0; // see SceneObject::transformVersion
    ObjectId lastTransformChanged_;
    std::uint64_t hierarchyClock_ = 0; // see SceneObject::hierarchyVersion
};

} // namespace engine
