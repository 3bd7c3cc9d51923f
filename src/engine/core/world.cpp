/*
 * Owns a tree of objects and their behaviours and runs them frame by frame. Objects sit in slots
 * under an index and a generation; their behaviours are also entered in flat lists that the phases
 * of Step walk. Attaching or activating leads to Wake, which runs OnCreate and OnEnable and queues
 * Start. Destroy only queues: the objects go in EndOfFrame, before any scene switch. Freed
 * behaviours leave null entries, which a walk must expect until CompactLists closes the gaps. A
 * scene switch destroys the roots that are not persistent, builds with hooks held back, then wakes
 * what was built.
 */
#include "engine/core/world.hpp"

#include "engine/core/background_work.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/preference_store.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

const std::string& ObjectTemplate::name() const {
    // The function returns a reference, so the name of an empty template needs a string that
    // outlives the call.
    static const std::string empty;
    return root_ != nullptr ? root_->name() : empty;
}

World::World() {
    behaviours_.reserve(1024);
    updaters_.reserve(1024);
    lateUpdaters_.reserve(1024);
    startQueue_.reserve(256);
    destroyQueue_.reserve(64);
    destroyStack_.reserve(64);
    delayedDestroys_.reserve(64);
}

World::~World() {
    routines_.StopEverything();
    // Destroy without hooks: the world itself is going.
    for (Slot& slot : slots_) {
        if (slot.object) {
            // Clearing the slots frees objects without regard to the tree, so the raw links are
            // cut first and none is left pointing at a freed neighbour.
            slot.object->children_.clear();
            slot.object->parent_ = nullptr;
        }
    }
    slots_.clear();
}

// ---------------------------------------------------------------- the frame loop

void World::Step(float frameSeconds) {
    // Time moves before anything else, so that the routine waits and the delayed destroys of this
    // frame are judged by the same time.
    time_.Advance(frameSeconds);
    routines_.BeginFrame(time_.frameCount, time_.time);

    for (auto& entry : subsystems_) {
        entry.subsystem->BeginFrame(*this);
    }

    RunStarts();
    RunUpdates();
    // Routines resume between the two update passes: they see what Update did, and LateUpdate sees
    // what they did.
    routines_.Resume();
    RunLateUpdates();

    for (auto& entry : subsystems_) {
        entry.subsystem->AfterUpdate(*this);
    }
    // A loop of its own, so that the last AfterUpdate has run before the first Draw.
    for (auto& entry : subsystems_) {
        entry.subsystem->Draw(*this);
    }

    EndOfFrame();
}

void World::RunStarts() {
    // Start hooks may enable more behaviours; those start in this same phase.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i];
        if (b == nullptr) {
            continue;
        }
        // Cleared even when Start is not run: a behaviour that was disabled while it waited here
        // leaves the queue unstarted, and EnableBehaviour can queue it again later.
        b->queuedStart_ = false;
        if (b->live_ && !b->started_) {
            // Set before the hook, so that a Start which disables and enables its own behaviour
            // does not queue a second Start.
            b->started_ = true;
            b->Start();
        }
    }
    startQueue_.clear();
}

void World::RunUpdates() {
    // Behaviours added during this loop first update in the next frame.
    const std::size_t count = updaters_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = updaters_[i];
        if (b != nullptr && b->live_ && b->started_) {
            b->Update();
            // Read again because the call may have cleared it. The entry is set to null, not
            // erased, so that this loop and the indices stored in the other behaviours stay right
            // until CompactLists.
            if (!b->updates_) {
                updaters_[i] = nullptr;
                compactBehaviours_ = true;
            }
        }
    }
}

void World::RunLateUpdates() {
    const std::size_t count = lateUpdaters_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = lateUpdaters_[i];
        if (b != nullptr && b->live_ && b->started_) {
            b->LateUpdate();
            if (!b->lateUpdates_) {
                lateUpdaters_[i] = nullptr;
                compactBehaviours_ = true;
            }
        }
    }
}

void World::EndOfFrame() {
    // Delayed destroys that are due become ordinary requests before the queue is walked, so they
    // go in this frame. With Destroy(o, 2) called at time 10, the object goes at the end of the
    // first frame whose time is 12 or more.
    for (const DelayedDestroy& d : delayedDestroys_) {
        if (time_.time >= d.at) {
            if (SceneObject* o = d.object.Get()) {
                RequestDestroy(*o);
            }
        }
    }
    // Drops the entries just handled, and also those whose object was destroyed earlier in some
    // other way.
    std::erase_if(delayedDestroys_,
                  [this](const DelayedDestroy& d) { return time_.time >= d.at || !d.object; });

    // OnDestroy hooks may destroy further objects; those go in this same pass. An object whose ancestor
    // went earlier in the pass is gone already: its id no longer resolves.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (SceneObject* o = Resolve(destroyQueue_[i])) {
            DestroyNow(*o);
        }
    }
    destroyQueue_.clear();

    if (requestedScene_ >= 0) {
        const int index = requestedScene_;
        // Reset before loading, so that a LoadScene call made by a hook during the switch is kept
        // for the end of the next frame and not wiped out here.
        requestedScene_ = -1;
        LoadSceneNow(index);
    }
    PollLoads();

    for (auto& entry : subsystems_) {
        entry.subsystem->EndFrame(*this);
    }

    if (compactBehaviours_) {
        CompactLists();
    }

    PreferenceStore::Instance().Commit();
}

void World::CompactLists() {
    // The survivors keep their order, and with it the order of updates. Their stored indices must
    // follow, because FreeObject finds entries by them: [A, null, B] becomes [A, B], and B's index
    // goes from 2 to 1.
    std::erase(behaviours_, nullptr);
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        behaviours_[i]->listIndex_ = i;
    }
    std::erase(updaters_, nullptr);
    for (std::size_t i = 0; i < updaters_.size(); ++i) {
        updaters_[i]->updateIndex_ = i;
    }
    std::erase(lateUpdaters_, nullptr);
    for (std::size_t i = 0; i < lateUpdaters_.size(); ++i) {
        lateUpdaters_[i]->lateUpdateIndex_ = i;
    }
    compactBehaviours_ = false;
}

// ---------------------------------------------------------------- objects

SceneObject& World::NewObject(std::string_view name, int scene) {
    std::uint32_t index;
    // A freed slot is reused before the array grows; its generation was raised when it was freed,
    // so ids of the former object do not match the new one. The caller still has to link the
    // object to a parent, to roots_ or to templates_.
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        // Room for every slot to come free: destroying objects during play never grows the free list.
        freeSlots_.reserve(slots_.capacity());
    }
    Slot& slot = slots_[index];
    // The constructor is private and open to World as a friend, which std::make_unique is not.
    slot.object.reset(new SceneObject(*this, name, scene));
    slot.object->id_ = {index, slot.generation};
    return *slot.object;
}

SceneObject* World::Resolve(ObjectId id) const {
    // An id resolves only while its generation is the slot's current one: after the object {5, 3}
    // is freed, slot 5 has generation 4 and {5, 3} gives null, even when a new object lives there.
    if (id.generation == 0 || id.index >= slots_.size()) {
        return nullptr;
    }
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object.get() : nullptr;
}

SceneObject& World::CreateObject(std::string_view name, SceneObject* parent) {
    SceneObject& o = NewObject(name, buildingScene_);
    if (parent != nullptr) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        parent->HierarchyChanged();
    } else {
        roots_.push_back(&o);
    }
    return o;
}

void World::OnBehaviourAttached(Behaviour& b) {
    SceneObject& o = *b.object_;
    // Behaviours of templates enter no list and run no hook; only their copies do.
    if (o.isTemplate()) {
        return;
    }
    b.listIndex_ = behaviours_.size();
    behaviours_.push_back(&b);
    if (b.updates_) {
        b.updateIndex_ = updaters_.size();
        updaters_.push_back(&b);
    }
    if (b.lateUpdates_) {
        b.lateUpdateIndex_ = lateUpdaters_.size();
        lateUpdaters_.push_back(&b);
    }
    // A behaviour on an inactive object is listed but not woken; Activate wakes it later. The
    // update loops pass over it until then, since it is not live.
    if (!o.activeInHierarchy()) {
        return;
    }
    if (deferHooks_) {
        deferred_.push_back(&b);
        return;
    }
    Wake(b);
}

void World::Wake(Behaviour& b) {
    if (!b.created_) {
        // Set before the hook: if OnCreate turns its object off and on again, the nested Wake does
        // not run OnCreate twice. That nested call may already have enabled the behaviour, which
        // is why live_ is tested below.
        b.created_ = true;
        b.OnCreate();
    }
    // OnCreate may have deactivated the object.
    if (b.enabled_ && !b.live_ && b.object_->activeInHierarchy()) {
        EnableBehaviour(b);
    }
}

void World::ActivationChanged(SceneObject& object, bool wasActive) {
    if (object.isTemplate()) {
        return;
    }
    // The caller passes the state from before its change. Flipping an object's own flag under an
    // inactive ancestor leaves the result as it was, and no hook runs.
    const bool now = object.activeInHierarchy();
    if (now == wasActive) {
        return;
    }
    if (now) {
        Activate(object);
    } else {
        Deactivate(object);
    }
}

void World::Activate(SceneObject& object) {
    // Indices, not iterators: hooks may add behaviours or children.
    for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
        Behaviour& b = *object.behaviours_[i];
        // Asked again before each behaviour, because the hook of the one before may have
        // deactivated the object or an ancestor.
        if (!object.activeInHierarchy()) {
            return;
        }
        if (deferHooks_) {
            deferred_.push_back(&b);
            continue;
        }
        Wake(b);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        SceneObject* child = object.children_[i];
        // A child that is switched off itself keeps its whole branch asleep.
        if (child->activeSelf_) {
            Activate(*child);
        }
    }
}

void World::Deactivate(SceneObject& object) {
    for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
        Behaviour& b = *object.behaviours_[i];
        // Done for disabled behaviours too, since their routines may still be running, and before
        // OnDisable.
        routines_.StopAll(&b);
        if (b.live_) {
            DisableBehaviour(b);
        }
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        SceneObject* child = object.children_[i];
        if (child->activeSelf_) {
            Deactivate(*child);
        }
    }
}

void World::EnableBehaviour(Behaviour& b) {
    b.live_ = true;
    b.OnEnable();
    // OnEnable may have disabled the behaviour again; it is queued all the same, and RunStarts
    // checks live_ when its turn comes. The flag keeps it from standing in the queue twice.
    if (!b.started_ && !b.queuedStart_) {
        b.queuedStart_ = true;
        startQueue_.push_back(&b);
    }
}

void World::DisableBehaviour(Behaviour& b) {
    b.live_ = false;
    b.OnDisable();
}

void World::Destroy(SceneObject& object) {
    RequestDestroy(object);
}

void World::Destroy(SceneObject& object, float seconds) {
    // Held by a weak reference, so the object may go earlier by another way. Until the time comes
    // it does not count as requested, and the find functions still return it. Zero or negative
    // seconds mean the next time EndOfFrame checks the list.
    delayedDestroys_.push_back({SceneObjectRef(&object), time_.time + static_cast<double>(seconds)});
}

void World::RequestDestroy(SceneObject& object) {
    if (object.destroyRequested_ || object.isTemplate()) {
        return;
    }
    // The whole subtree is marked at once, so the find functions pass over it from now on and a
    // later request for one of its children is ignored. The id is queued, not the pointer, because
    // an ancestor may take the object with it first.
    MarkDestroyRequested(object);
    destroyQueue_.push_back(object.id());
}

void World::MarkDestroyRequested(SceneObject& object) {
    object.destroyRequested_ = true;
    for (SceneObject* child : object.children_) {
        MarkDestroyRequested(*child);
    }
}

void World::DestroyNow(SceneObject& object) {
    // Must come before the object is unlinked: the version is kept on the root, which is reached
    // through the parent.
    object.HierarchyChanged();
    // Runs OnDisable through the active part of the subtree before the first OnDestroy anywhere in
    // it.
    if (object.activeInHierarchy()) {
        Deactivate(object);
    }
    // OnDestroy for the whole subtree, parents first, on a stack that keeps its room from one destroy to the
    // next. Hooks only queue further destroys, but it is taken out while in use all the same, so that a
    // nested call would walk a stack of its own.
    std::vector<SceneObject*> stack = std::move(destroyStack_);
    stack.clear();
    stack.push_back(&object);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // SwitchScene comes here without a request, so the mark is set here as well; a hook that
        // asks to destroy this object again is then ignored.
        o->destroyRequested_ = true;
        for (std::size_t i = 0; i < o->behaviours_.size(); ++i) {
            Behaviour& b = *o->behaviours_[i];
            routines_.StopAll(&b);
            // OnDestroy pairs with OnCreate: a behaviour that was never woken gets neither.
            if (b.created_) {
                b.OnDestroy();
            }
        }
        for (SceneObject* child : o->children_) {
            stack.push_back(child);
        }
    }
    destroyStack_ = std::move(stack);
    if (object.parent_ != nullptr) {
        std::erase(object.parent_->children_, &object);
        object.parent_ = nullptr;
    } else {
        std::erase(roots_, &object);
    }
    FreeObject(object);
}

void World::FreeObject(SceneObject& object) {
    for (SceneObject* child : object.children_) {
        child->parent_ = nullptr;
        FreeObject(*child);
    }
    object.children_.clear();
    for (auto& b : object.behaviours_) {
        routines_.StopAll(b.get());
        // The stored index is trusted only when the entry really is this behaviour, since a
        // template's behaviour was never listed. Entries are set to null because erasing would
        // shift the indices of the others. Setting the flag here also covers the two update lists,
        // whose members are all in behaviours_ too.
        if (b->listIndex_ < behaviours_.size() && behaviours_[b->listIndex_] == b.get()) {
            behaviours_[b->listIndex_] = nullptr;
            compactBehaviours_ = true;
        }
        if (b->updateIndex_ < updaters_.size() && updaters_[b->updateIndex_] == b.get()) {
            updaters_[b->updateIndex_] = nullptr;
        }
        if (b->lateUpdateIndex_ < lateUpdaters_.size() && lateUpdaters_[b->lateUpdateIndex_] == b.get()) {
            lateUpdaters_[b->lateUpdateIndex_] = nullptr;
        }
        if (b->queuedStart_) {
            std::replace(startQueue_.begin(), startQueue_.end(), b.get(), static_cast<Behaviour*>(nullptr));
        }
    }
    Slot& slot = slots_[object.id_.index];
    // Generation 0 means no object, so the counter goes from 4294967295 to 1.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    // The index is read before reset(), which deletes the object; `object` must not be used after
    // that.
    freeSlots_.push_back(object.id_.index);
    slot.object.reset();
}

void World::MakePersistent(SceneObject& object) {
    // Only the scene of a root counts when scenes switch, so asking this for a child keeps its
    // whole tree.
    SceneObject& r = object.root();
    if (!r.isTemplate()) {
        r.scene_ = kPersistentScene;
    }
}

void World::MoveToActiveScene(SceneObject& object) {
    SceneObject& r = object.root();
    if (!r.isTemplate()) {
        r.scene_ = buildingScene_;
    }
}

int World::ObjectCount() const {
    int n = 0;
    for (const Slot& s : slots_) {
        n += (s.object && !s.object->isTemplate()) ? 1 : 0;
    }
    return n;
}

int World::BehaviourCount() const {
    // Freed behaviours leave null entries until CompactLists, so the size of the list could be too
    // high.
    return static_cast<int>(
        std::count_if(behaviours_.begin(), behaviours_.end(), [](Behaviour* b) { return b; }));
}

// ---------------------------------------------------------------- finding

namespace {

SceneObject* FindActive(SceneObject* o, std::string_view name) {
    // The search starts at the roots and stops at any object switched off, so whatever it reaches
    // is active in the hierarchy. An object comes before its children, and the first match wins.
    if (!o->activeSelf()) {
        return nullptr;
    }
    if (o->name() == name && !o->destroyRequested()) {
        return o;
    }
    for (SceneObject* child : o->children()) {
        if (SceneObject* found = FindActive(child, name)) {
            return found;
        }
    }
    return nullptr;
}

template <class F> void VisitActive(SceneObject* o, F&& f) {
    if (!o->activeSelf()) {
        return;
    }
    f(o);
    for (SceneObject* child : o->children()) {
        VisitActive(child, f);
    }
}

} // namespace

SceneObject* World::Find(std::string_view nameOrPath) const {
    const std::size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view first = nameOrPath.substr(0, slash);
        for (SceneObject* r : roots_) {
            if (r->name() == first && r->activeSelf()) {
                // "Menu/Play/Icon" looks for "Play/Icon" under a root named "Menu". FindChild also
                // returns inactive objects, so the result is checked here, and if it fails the
                // next root of the same name is tried.
                SceneObject* found = r->FindChild(nameOrPath.substr(slash + 1));
                if (found != nullptr && found->activeInHierarchy() && !found->destroyRequested()) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    for (SceneObject* r : roots_) {
        if (SceneObject* found = FindActive(r, nameOrPath)) {
            return found;
        }
    }
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    SceneObject* result = nullptr;
    for (SceneObject* r : roots_) {
        VisitActive(r, [&](SceneObject* o) {
            // The visit cannot be stopped from inside, so the test for null keeps the first match;
            // the break below spares the remaining roots.
            if (result == nullptr && o->CompareTag(tag) && !o->destroyRequested()) {
                result = o;
            }
        });
        if (result != nullptr) {
            break;
        }
    }
    return result;
}

void World::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    for (SceneObject* r : roots_) {
        VisitActive(r, [&](SceneObject* o) {
            if (o->CompareTag(tag) && !o->destroyRequested()) {
                out.push_back(o);
            }
        });
    }
}

int World::CountWithTag(std::string_view tag) const {
    int n = 0;
    for (SceneObject* r : roots_) {
        VisitActive(r, [&](SceneObject* o) { n += (o->CompareTag(tag) && !o->destroyRequested()) ? 1 : 0; });
    }
    return n;
}

void World::Roots(std::vector<SceneObject*>& out) const {
    out.insert(out.end(), roots_.begin(), roots_.end());
}

// ---------------------------------------------------------------- templates

ObjectTemplate World::CreateTemplate(std::string_view name) {
    SceneObject& o = NewObject(name, kTemplateScene);
    // Templates are kept apart from roots_, so neither the find functions nor a scene switch comes
    // across them.
    templates_.push_back(&o);
    return ObjectTemplate(&o);
}

ObjectTemplate World::FindTemplate(std::string_view name) const {
    for (SceneObject* t : templates_) {
        if (t->name() == name) {
            return ObjectTemplate(t);
        }
    }
    return {};
}

SceneObject& World::CopyTree(const SceneObject& original, SceneObject* parent, int scene, CloneMap& map,
                             std::vector<SceneObject*>& copies) {
    SceneObject& copy = NewObject(original.name_, scene);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.localPosition_ = original.localPosition_;
    copy.localEuler_ = original.localEuler_;
    copy.localScale_ = original.localScale_;
    copy.parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(&copy);
    }
    // The map pairs each original with its copy, for RemapReferences later. `copies` lists a
    // parent before its descendants, the order in which the copies are woken.
    map.Add(&original, &copy);
    copies.push_back(&copy);
    for (const auto& b : original.behaviours_) {
        std::unique_ptr<Behaviour> clone = b->Clone();
        map.Add(b.get(), clone.get());
        // The owner is set directly, without Attach, so that no hook can run on a half-copied
        // tree.
        clone->object_ = &copy;
        copy.behaviours_.push_back(std::move(clone));
    }
    for (const SceneObject* child : original.children_) {
        CopyTree(*child, &copy, scene, map, copies);
    }
    return copy;
}

SceneObject& World::Instantiate(ObjectTemplate t) {
    return InstantiateCopy(t, nullptr, std::nullopt);
}

SceneObject& World::Instantiate(ObjectTemplate t, Vector3 position) {
    return InstantiateCopy(t, nullptr, position);
}

SceneObject& World::Instantiate(ObjectTemplate t, SceneObject& parent) {
    return InstantiateCopy(t, &parent, std::nullopt);
}

SceneObject& World::InstantiateCopy(ObjectTemplate t, SceneObject* parent, std::optional<Vector3> position) {
    // An empty template, such as FindTemplate gives for an unknown name, must not be passed in.
    assert(t.root() != nullptr);
    CloneMap map;
    std::vector<SceneObject*> copies;
    // A copy takes the scene of its parent, so one made under a template is itself part of a
    // template and stays dormant.
    SceneObject& copy =
        CopyTree(*t.root(), parent, parent != nullptr ? parent->scene() : buildingScene_, map, copies);
    if (position) {
        // A position is only passed without a parent, so local and world values are the same here.
        // The template's rotation is dropped, but its scale is kept.
        copy.localPosition_ = *position;
        copy.localEuler_ = {};
    }
    if (parent == nullptr) {
        roots_.push_back(&copy);
    } else {
        parent->HierarchyChanged();
    }
    // A pass of its own after the copying, because a behaviour may refer to one further down the
    // tree, and before the waking, so that hooks do not see references into the template.
    for (SceneObject* o : copies) {
        for (auto& b : o->behaviours_) {
            b->RemapReferences(map);
        }
    }
    // Register and wake the copies as if their behaviours had just been added, parents first.
    for (SceneObject* o : copies) {
        for (std::size_t i = 0; i < o->behaviours_.size(); ++i) {
            OnBehaviourAttached(*o->behaviours_[i]);
        }
    }
    return copy;
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(SceneDefinition definition) {
    // The place in this list is the build index: the first scene registered gets 0, the one
    // LoadFirstScene loads.
    scenes_.push_back(std::move(definition));
}

int World::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool World::LoadFirstScene() {
    if (scenes_.empty()) {
        Log::Error("No scene is registered");
        return false;
    }
    return LoadSceneNow(0);
}

bool World::LoadSceneNow(int buildIndex) {
    const SceneDefinition& def = scenes_[static_cast<std::size_t>(buildIndex)];
    ScenePreparation preparation = def.prepare ? def.prepare() : ScenePreparation{};
    // Checked before anything is destroyed, so a scene that cannot be read leaves the current one
    // as it is.
    if (!preparation.error.empty()) {
        Log::Error(preparation.error);
        return false;
    }
    SwitchScene(buildIndex, preparation);
    return true;
}

int World::BuildIndexToLoad(std::string_view name) const {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
    }
    return index;
}

void World::LoadScene(std::string_view name) {
    if (const int index = BuildIndexToLoad(name); index >= 0) {
        // Nothing is loaded until the end of the frame; of several calls before then, the last one
        // wins.
        requestedScene_ = index;
    }
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(std::string_view name) {
    const int index = BuildIndexToLoad(name);
    if (index < 0) {
        return nullptr;
    }
    auto load = std::make_shared<SceneLoad>();
    load->allowSceneActivation = true;
    PendingLoad pending{load, index, {}, false, {}};
    const SceneDefinition& def = scenes_[static_cast<std::size_t>(index)];
    if (def.prepare) {
        pending.preparation = StartBackgroundWork(def.prepare);
    } else {
        // A scene without a prepare step gets a future that is ready already, so PollLoads can
        // treat both kinds alike.
        std::promise<ScenePreparation> ready;
        ready.set_value({});
        pending.preparation = ready.get_future();
    }
    pendingLoads_.push_back(std::move(pending));
    return load;
}

void World::PollLoads() {
    // The index moves on only when the entry stays; after an erase the next entry has taken its
    // place.
    for (std::size_t i = 0; i < pendingLoads_.size();) {
        PendingLoad& p = pendingLoads_[i];
        // Blocking here makes the frame in which a load is ready independent of how fast the
        // worker is.
        if (!p.prepared && deterministicLoads_) {
            p.preparation.wait();
        }
        if (!p.prepared && BackgroundWorkDone(p.preparation)) {
            // A future gives its result once, so `prepared` also keeps the code from touching it
            // again in later frames.
            p.result = p.preparation.get();
            p.prepared = true;
            if (!p.result.error.empty()) {
                Log::Error(p.result.error);
                p.load->failed_ = true;
                p.load->done_ = true;
                pendingLoads_.erase(pendingLoads_.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            p.load->progress_ = 0.9f;
        }
        if (p.prepared && p.load->allowSceneActivation) {
            // Taken out of the list before the switch: hooks run there, and one that calls
            // LoadSceneAsync can make the list reallocate, which would leave `p` dangling.
            PendingLoad done = std::move(p);
            pendingLoads_.erase(pendingLoads_.begin() + static_cast<std::ptrdiff_t>(i));
            SwitchScene(done.buildIndex, done.result);
            // Set after the switch, so hooks that run during it still see the load as not done.
            done.load->progress_ = 1.0f;
            done.load->done_ = true;
            continue;
        }
        ++i;
    }
}

void World::SwitchScene(int buildIndex, const ScenePreparation& preparation) {
    // Single mode: everything but the persistent objects goes.
    std::vector<ObjectId> leaving;
    // Ids are gathered first because DestroyNow removes entries from roots_, which must not happen
    // while it is being walked.
    for (SceneObject* r : roots_) {
        if (r->scene_ != kPersistentScene) {
            leaving.push_back(r->id());
        }
    }
    for (ObjectId id : leaving) {
        if (SceneObject* o = Resolve(id)) {
            DestroyNow(*o);
        }
    }

    const SceneDefinition& def = scenes_[static_cast<std::size_t>(buildIndex)];
    // The handle is new with each load, so loading the same scene again can be told apart. It must
    // be set before the build step, since CreateObject gives it to new objects.
    activeScene_ = {def.name, buildIndex, nextSceneHandle_++};
    buildingScene_ = activeScene_.handle;

    // With hooks held back, the first OnCreate runs when the whole scene exists and can find any
    // object in it, whatever order the build step used.
    deferHooks_ = true;
    if (def.build) {
        def.build(*this, preparation.data.get());
    }
    deferHooks_ = false;
    std::vector<Behaviour*> wake;
    wake.swap(deferred_);
    for (Behaviour* b : wake) {
        SceneObject& o = *b->object_;
        // The build step may have destroyed or deactivated the object since it was queued; if it
        // is only inactive, a later Activate wakes it.
        if (o.destroyRequested() || !o.activeInHierarchy()) {
            continue;
        }
        Wake(*b);
    }
    sceneLoaded.Raise(activeScene_, LoadSceneMode::Single);
}

void World::AddSubsystem(const std::type_info& type, std::unique_ptr<Subsystem> subsystem) {
    const int order = subsystem->Order();
    // Inserting before the first larger order keeps ties in order of creation: with 0, 10, 20
    // present, a new 10 goes between 10 and 20.
    auto it = std::find_if(subsystems_.begin(), subsystems_.end(),
                           [order](const SubsystemEntry& e) { return e.subsystem->Order() > order; });
    subsystems_.insert(it, SubsystemEntry{&type, std::move(subsystem)});
}

} // namespace engine
