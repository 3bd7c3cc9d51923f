#include "engine/physics/physics.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"

#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace engine {

namespace {

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}

Vector2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

const b2Transform& Identity() {
    static const b2Transform identity = [] {
        b2Transform t;
        t.SetIdentity();
        return t;
    }();
    return identity;
}

bool Overlap(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
           a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
}

void* ToUserData(ShapeId id) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
}

ShapeId ShapeOf(void* userData) {
    return static_cast<ShapeId>(reinterpret_cast<std::uintptr_t>(userData));
}

} // namespace

struct Physics::Impl {
    // One shape of a collider: a convex polygon in world coordinates with its proxy in a tree. Free
    // records are chained through `nextInCollider`.
    struct Shape {
        b2PolygonShape polygon;
        b2AABB box;
        Collider* owner = nullptr; // null: free
        std::uint32_t key = 0;
        std::int32_t proxy = b2_nullNode;
        bool inTriggerTree = false;
        bool inGridTree = false; // a solid of a collider that finds its own shapes for rays
        ShapeId previousInCollider = kNoShape;
        ShapeId nextInCollider = kNoShape;
    };

    // A trigger contact between two colliders; `a` has the smaller registration number.
    struct Contact {
        std::uint64_t key;
        Collider* a;
        Collider* b;
        bool operator<(const Contact& o) const { return key < o.key; }
    };

    // Per collider, kept here to leave the collider class small: the head of its shape list and the count.
    struct ShapeList {
        ShapeId first = kNoShape;
        int count = 0;
    };

    // Solid shapes and trigger shapes in trees of their own: rays only walk the solids, and a moving solid
    // only looks for triggers. Solids of colliders that find their own shapes (tile maps, by their grid)
    // are kept out of the rays' tree, in one that only trigger contacts look into.
    b2DynamicTree solids;
    b2DynamicTree triggers;
    b2DynamicTree gridSolids;
    std::vector<Collider*> findsOwn; // registered colliders that find their own shapes for rays
    std::vector<Shape> shapes;
    ShapeId freeShapes = kNoShape;
    int liveShapes = 0;

    // What a ray query checks of each collider before the ray is cast: the transform version of its object
    // when its shapes were last brought up to date (kAlwaysSync: every query looks again).
    struct Watch {
        const SceneObject* object = nullptr;
        std::uint64_t version = 0;
    };
    static constexpr std::uint64_t kAlwaysSync = ~std::uint64_t{0};

    std::vector<Collider*> colliders; // registered, by slot
    std::vector<ShapeList> lists;     // by collider slot
    std::vector<Watch> watches;       // by collider slot
    std::vector<Collider*> fresh;     // registered since the last contact pass
    std::vector<ShapeId> addedShapes; // shapes added to registered colliders since the last contact pass
    std::uint32_t nextId = 1;

    std::vector<Contact> contacts; // current, sorted by key
    std::vector<Contact> next;
    std::vector<Contact> starts;

    std::array<std::uint32_t, 32> ignore{}; // bit b of row a: layers a and b ignore each other

    Physics* self = nullptr;
    World* world = nullptr;
    std::uint64_t syncedClock = 0;

    Impl() {
        shapes.reserve(256);
        colliders.reserve(128);
        lists.reserve(128);
        watches.reserve(128);
        findsOwn.reserve(16);
        fresh.reserve(64);
        addedShapes.reserve(64);
        contacts.reserve(64);
        next.reserve(64);
        starts.reserve(64);
    }

    // ------------------------------------------------------------ shapes

    ShapeId AllocateShape(Collider& owner, std::uint32_t key) {
        ShapeId id = freeShapes;
        if (id != kNoShape) {
            freeShapes = shapes[static_cast<std::size_t>(id)].nextInCollider;
        } else {
            id = static_cast<ShapeId>(shapes.size());
            shapes.emplace_back();
        }
        Shape& s = shapes[static_cast<std::size_t>(id)];
        s.owner = &owner;
        s.key = key;
        // Polygons are exact: no rounding skin around them for overlap tests. Setting a polygon's vertices
        // leaves its radius alone, so this holds for the record's life.
        s.polygon.m_radius = 0.0f;

        ShapeList& list = lists[owner.slot_];
        s.previousInCollider = kNoShape;
        s.nextInCollider = list.first;
        if (list.first != kNoShape) {
            shapes[static_cast<std::size_t>(list.first)].previousInCollider = id;
        }
        list.first = id;
        ++list.count;
        ++liveShapes;
        return id;
    }

    b2DynamicTree& TreeOf(const Shape& s) {
        return s.inTriggerTree ? triggers : s.inGridTree ? gridSolids : solids;
    }

    void AddProxy(ShapeId id) {
        Shape& s = shapes[static_cast<std::size_t>(id)];
        s.inTriggerTree = s.owner->isTrigger;
        s.inGridTree = !s.inTriggerTree && s.owner->FindsOwnShapes();
        s.proxy = TreeOf(s).CreateProxy(s.box, ToUserData(id));
    }

    void Insert(ShapeId id) {
        Shape& s = shapes[static_cast<std::size_t>(id)];
        s.polygon.ComputeAABB(&s.box, Identity(), 0);
        AddProxy(id);
        // A shape that joins a collider already in place may start contacts of its own.
        if (!s.owner->moved_) {
            addedShapes.push_back(id);
        }
    }

    void Free(ShapeId id) {
        Shape& s = shapes[static_cast<std::size_t>(id)];
        assert(s.owner != nullptr);
        TreeOf(s).DestroyProxy(s.proxy);
        ShapeList& list = lists[s.owner->slot_];
        if (s.previousInCollider != kNoShape) {
            shapes[static_cast<std::size_t>(s.previousInCollider)].nextInCollider = s.nextInCollider;
        } else {
            list.first = s.nextInCollider;
        }
        if (s.nextInCollider != kNoShape) {
            shapes[static_cast<std::size_t>(s.nextInCollider)].previousInCollider = s.previousInCollider;
        }
        --list.count;
        --liveShapes;
        s.owner->reshaped_ = true;
        s.owner = nullptr;
        s.proxy = b2_nullNode;
        s.nextInCollider = freeShapes;
        freeShapes = id;
    }

    // ------------------------------------------------------------ following objects

    bool Sync(Collider& c) {
        bool moved = c.SyncShapes(*self);
        const int layer = c.sceneObject().layer();
        if (c.isTrigger != c.lastTrigger_) {
            MoveToTree(c);
        }
        if (layer != c.lastLayer_ || c.isTrigger != c.lastTrigger_) {
            c.lastLayer_ = layer;
            c.lastTrigger_ = c.isTrigger;
            moved = true;
        }
        c.moved_ = c.moved_ || moved;
        Watch& watch = watches[c.slot_];
        watch.version = c.SyncEveryQuery() ? kAlwaysSync : watch.object->transformVersion();
        return moved;
    }

    // A collider that became a trigger, or stopped being one, takes its shapes to the other tree.
    void MoveToTree(Collider& c) {
        for (ShapeId id = lists[c.slot_].first; id != kNoShape;
             id = shapes[static_cast<std::size_t>(id)].nextInCollider) {
            Shape& s = shapes[static_cast<std::size_t>(id)];
            TreeOf(s).DestroyProxy(s.proxy);
            AddProxy(id);
        }
    }

    // Brings shapes to where their objects are now, before a ray. Nothing has moved when the world's
    // transform clock stands still, but new colliders may have been resized right after they were added.
    // Otherwise only solid colliders whose objects moved, and colliders that became solid or a trigger,
    // are synced: a walker's step costs one box, not a look at every collider's shape.
    void SyncForQuery() {
        if (world == nullptr) {
            return;
        }
        if (world->transformClock() != syncedClock) {
            SyncMoved();
            return;
        }
        for (Collider* c : fresh) {
            if (c != nullptr) {
                Sync(*c);
            }
        }
    }

    void SyncMoved() {
        for (std::size_t slot = 0; slot < colliders.size(); ++slot) {
            Collider& c = *colliders[slot];
            const Watch& watch = watches[slot];
            if (c.isTrigger != c.lastTrigger_) {
                Sync(c);
            } else if (c.isTrigger) {
                continue; // rays never meet a trigger: where it is matters to the contact pass only
            } else if (watch.version == kAlwaysSync || watch.object->transformVersion() != watch.version) {
                Sync(c);
            }
        }
        for (Collider* c : fresh) {
            if (c != nullptr) {
                Sync(*c);
            }
        }
        syncedClock = world->transformClock();
    }

    void SyncAll() {
        for (Collider* c : colliders) {
            Sync(*c);
        }
        if (world != nullptr) {
            syncedClock = world->transformClock();
        }
    }

    // ------------------------------------------------------------ ray casts

    struct RayCallback {
        const Impl* impl;
        LayerMask mask;
        b2Vec2 from;
        b2Vec2 to;
        RaycastHit best;

        float RayCastCallback(const b2RayCastInput& input, std::int32_t proxy) {
            return Test(input, ShapeOf(impl->solids.GetUserData(proxy)));
        }

        // The fraction later shapes must beat: this shape's when it is hit and counts, else as it was.
        float Test(const b2RayCastInput& input, ShapeId id) {
            const Shape& s = impl->shapes[static_cast<std::size_t>(id)];
            Collider& c = *s.owner;
            if (c.isTrigger || !mask.Contains(c.sceneObject().layer())) {
                return input.maxFraction;
            }
            b2RayCastOutput out;
            if (!s.polygon.RayCast(&out, input, Identity(), 0)) {
                return input.maxFraction;
            }
            const Vector2 point = FromB2(from + out.fraction * (to - from));
            const Vector2 normal = FromB2(out.normal);
            if (c.IsInnerFace(s.key, point, normal)) {
                return input.maxFraction;
            }
            best.point = point;
            best.normal = normal;
            best.fraction = out.fraction;
            best.collider = &c;
            // Later proxies only matter when nearer.
            return out.fraction;
        }
    };

    // Solid shapes of colliders that find their own, as the tree would hand them over: each tested
    // against the nearest hit so far.
    struct OwnShapeVisitor final : ShapeVisitor {
        RayCallback* callback;
        b2RayCastInput input;
        void Visit(ShapeId id) override {
            if (input.maxFraction > 0.0f) {
                input.maxFraction = callback->Test(input, id);
            }
        }
    };

    void CastAtOwnShapes(RayCallback& callback, const b2RayCastInput& input) const {
        OwnShapeVisitor visitor;
        visitor.callback = &callback;
        visitor.input = input;
        visitor.input.maxFraction =
            callback.best.collider != nullptr ? callback.best.fraction : input.maxFraction;
        for (const Collider* c : findsOwn) {
            if (c->isTrigger || !callback.mask.Contains(c->sceneObject().layer())) {
                continue;
            }
            // Up to where the ray can still meet something nearer.
            const b2Vec2 end = input.p1 + visitor.input.maxFraction * (input.p2 - input.p1);
            c->ShapesNear(FromB2(b2Min(input.p1, end)), FromB2(b2Max(input.p1, end)), visitor);
        }
    }

    // ------------------------------------------------------------ trigger contacts

    bool Ignored(int a, int b) const {
        if (a < 0 || a >= 32 || b < 0 || b >= 32) {
            return false;
        }
        return (ignore[static_cast<std::size_t>(a)] >> b) & 1u;
    }

    bool MayTouch(const Collider& a, const Collider& b) const {
        return &a != &b && &a.sceneObject() != &b.sceneObject() && (a.isTrigger || b.isTrigger) &&
               !Ignored(a.sceneObject().layer(), b.sceneObject().layer());
    }

    static bool ShapesOverlap(const Shape& a, const Shape& b) {
        return Overlap(a.box, b.box) && b2TestOverlap(&a.polygon, 0, &b.polygon, 0, Identity(), Identity());
    }

    static Contact MakeContact(Collider* a, Collider* b) {
        if (b->physicsId_ < a->physicsId_) {
            std::swap(a, b);
        }
        return {(static_cast<std::uint64_t>(a->physicsId_) << 32) | b->physicsId_, a, b};
    }

    // Finds every collider that `shape` starts a contact with (only `only` when given) and adds it to
    // `next`; true when any was found.
    struct OverlapCallback {
        Impl* impl;
        const b2DynamicTree* tree;
        const Shape* shape;
        const Collider* only;
        bool found = false;

        bool QueryCallback(std::int32_t proxy) {
            const ShapeId id = ShapeOf(tree->GetUserData(proxy));
            const Shape& other = impl->shapes[static_cast<std::size_t>(id)];
            Collider* mine = shape->owner;
            Collider* theirs = other.owner;
            if ((only != nullptr && theirs != only) || !impl->MayTouch(*mine, *theirs) ||
                !ShapesOverlap(*shape, other)) {
                return true;
            }
            found = true;
            if (only != nullptr) {
                return false; // one shape is enough to keep the contact
            }
            impl->next.push_back(MakeContact(mine, theirs));
            return true;
        }
    };

    // Contacts need a trigger on one side: a trigger meets everything, a solid only triggers.
    void QueryShape(ShapeId id) {
        const Shape& s = shapes[static_cast<std::size_t>(id)];
        OverlapCallback inTriggers{this, &triggers, &s, nullptr};
        triggers.Query(&inTriggers, s.box);
        if (s.inTriggerTree) {
            OverlapCallback inSolids{this, &solids, &s, nullptr};
            solids.Query(&inSolids, s.box);
            OverlapCallback inGrids{this, &gridSolids, &s, nullptr};
            gridSolids.Query(&inGrids, s.box);
        }
    }

    // Whether two colliders still overlap: tests the shapes of the one with fewer shapes.
    bool StillOverlap(Collider& a, Collider& b) {
        Collider* probe = &a;
        Collider* other = &b;
        if (lists[b.slot_].count < lists[a.slot_].count) {
            std::swap(probe, other);
        }
        for (ShapeId id = lists[probe->slot_].first; id != kNoShape;
             id = shapes[static_cast<std::size_t>(id)].nextInCollider) {
            const Shape& s = shapes[static_cast<std::size_t>(id)];
            for (const b2DynamicTree* theirs : {&triggers, &solids, &gridSolids}) {
                OverlapCallback callback{this, theirs, &s, other};
                theirs->Query(&callback, s.box);
                if (callback.found) {
                    return true;
                }
            }
        }
        return false;
    }

    void FindContacts() {
        next.clear();
        // Contacts between colliders that stayed where they were stay as they were; those of a collider
        // that lost shapes are checked again.
        for (const Contact& c : contacts) {
            if (c.a->moved_ || c.b->moved_) {
                continue;
            }
            if ((c.a->reshaped_ || c.b->reshaped_) && !StillOverlap(*c.a, *c.b)) {
                continue;
            }
            next.push_back(c);
        }
        // Moved and new colliders look for everything they touch now.
        for (Collider* c : colliders) {
            if (!c->moved_) {
                continue;
            }
            for (ShapeId id = lists[c->slot_].first; id != kNoShape;
                 id = shapes[static_cast<std::size_t>(id)].nextInCollider) {
                QueryShape(id);
            }
        }
        // So do shapes that joined a collider in place (a tile put into a map).
        for (ShapeId id : addedShapes) {
            const Shape& s = shapes[static_cast<std::size_t>(id)];
            if (s.owner != nullptr && !s.owner->moved_) {
                QueryShape(id);
            }
        }
        addedShapes.clear();

        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end(),
                               [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                   next.end());
        starts.clear();
        std::set_difference(next.begin(), next.end(), contacts.begin(), contacts.end(),
                            std::back_inserter(starts));
        contacts.swap(next);

        for (Collider* c : colliders) {
            c->moved_ = false;
            c->reshaped_ = false;
        }
        fresh.clear();
    }

    static void Notify(SceneObject& object, Collider& other) {
        // Indices: a hook may add behaviours.
        for (std::size_t i = 0; i < object.behaviours().size(); ++i) {
            Behaviour& b = *object.behaviours()[i];
            if (b.isActiveAndEnabled()) {
                b.OnTriggerEnter(other);
            }
        }
    }
};

Physics::Physics() : impl_(std::make_unique<Impl>()) {
    impl_->self = this;
}

Physics::~Physics() = default;

RaycastHit Physics::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) const {
    const float length = direction.Length();
    if (!(length > 0.0f) || !(distance > 0.0f) || !std::isfinite(length) || !std::isfinite(distance) ||
        !std::isfinite(origin.x) || !std::isfinite(origin.y)) {
        return {};
    }
    Impl& impl = *impl_;
    impl.SyncForQuery();

    const Vector2 unit = direction / length;
    Impl::RayCallback callback{&impl, mask, ToB2(origin), ToB2(origin + unit * distance), {}};
    b2RayCastInput input;
    input.p1 = callback.from;
    input.p2 = callback.to;
    input.maxFraction = 1.0f;
    impl.solids.RayCast(&callback, input);
    impl.CastAtOwnShapes(callback, input);
    callback.best.distance = callback.best.fraction * distance;
    return callback.best;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    assert(layerA >= 0 && layerA < 32 && layerB >= 0 && layerB < 32);
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32 ||
        GetIgnoreLayerCollision(layerA, layerB) == ignore) {
        return;
    }
    const auto a = static_cast<std::size_t>(layerA);
    const auto b = static_cast<std::size_t>(layerB);
    if (ignore) {
        impl_->ignore[a] |= 1u << layerB;
        impl_->ignore[b] |= 1u << layerA;
    } else {
        impl_->ignore[a] &= ~(1u << layerB);
        impl_->ignore[b] &= ~(1u << layerA);
    }
    // Contacts are found again under the new matrix.
    for (Collider* c : impl_->colliders) {
        c->moved_ = true;
    }
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return impl_->Ignored(layerA, layerB);
}

void Physics::AfterUpdate(World& world) {
    Impl& impl = *impl_;
    impl.world = &world;
    impl.SyncAll();
    impl.FindContacts();
    // Hooks may add or remove colliders; `starts` is not touched by either until the next pass.
    for (const Impl::Contact& c : impl.starts) {
        Impl::Notify(c.a->sceneObject(), *c.b);
        Impl::Notify(c.b->sceneObject(), *c.a);
    }
}

int Physics::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}

int Physics::shapeCount() const {
    return impl_->liveShapes;
}

int Physics::contactCount() const {
    return static_cast<int>(impl_->contacts.size());
}

void Physics::Add(Collider& collider) {
    if (collider.physics_ != nullptr) {
        return;
    }
    Impl& impl = *impl_;
    impl.world = &collider.world();
    collider.physics_ = this;
    collider.physicsId_ = impl.nextId++;
    collider.slot_ = static_cast<std::uint32_t>(impl.colliders.size());
    collider.moved_ = true;
    collider.reshaped_ = false;
    collider.lastLayer_ = collider.sceneObject().layer();
    collider.lastTrigger_ = collider.isTrigger;
    impl.colliders.push_back(&collider);
    impl.lists.push_back({});
    impl.watches.push_back({&collider.sceneObject(), Impl::kAlwaysSync});
    if (collider.FindsOwnShapes()) {
        impl.findsOwn.push_back(&collider);
    }
    impl.fresh.push_back(&collider);
    collider.AddShapes(*this);
}

void Physics::Remove(Collider& collider) {
    if (collider.physics_ != this) {
        return;
    }
    Impl& impl = *impl_;
    collider.RemoveShapes(*this);
    // Whatever shapes the collider still holds go too.
    while (impl.lists[collider.slot_].first != kNoShape) {
        impl.Free(impl.lists[collider.slot_].first);
    }
    std::erase_if(impl.contacts,
                  [&](const Impl::Contact& c) { return c.a == &collider || c.b == &collider; });
    std::replace(impl.fresh.begin(), impl.fresh.end(), &collider, static_cast<Collider*>(nullptr));
    std::erase(impl.findsOwn, &collider);

    // Swap the last collider into the free slot.
    const std::uint32_t slot = collider.slot_;
    Collider* last = impl.colliders.back();
    impl.colliders[slot] = last;
    impl.lists[slot] = impl.lists.back();
    impl.watches[slot] = impl.watches.back();
    last->slot_ = slot;
    impl.colliders.pop_back();
    impl.lists.pop_back();
    impl.watches.pop_back();
    collider.physics_ = nullptr;
}

ShapeId Physics::CreateBox(Collider& owner, const Bounds& box, std::uint32_t key) {
    assert(owner.physics_ == this);
    const ShapeId id = impl_->AllocateShape(owner, key);
    Impl::Shape& s = impl_->shapes[static_cast<std::size_t>(id)];
    s.polygon.SetAsBox(box.extents.x, box.extents.y, ToB2(box.center), 0.0f);
    impl_->Insert(id);
    return id;
}

ShapeId Physics::CreatePolygon(Collider& owner, const Vector2* points, int count, std::uint32_t key) {
    assert(owner.physics_ == this);
    assert(count >= 3 && count <= b2_maxPolygonVertices);
    const ShapeId id = impl_->AllocateShape(owner, key);
    Impl::Shape& s = impl_->shapes[static_cast<std::size_t>(id)];
    b2Vec2 vertices[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i) {
        vertices[i] = ToB2(points[i]);
    }
    s.polygon.Set(vertices, count);
    impl_->Insert(id);
    return id;
}

void Physics::MoveBox(ShapeId id, const Bounds& box) {
    Impl::Shape& s = impl_->shapes[static_cast<std::size_t>(id)];
    assert(s.owner != nullptr);
    const b2Vec2 oldCenter = s.polygon.m_centroid;
    s.polygon.SetAsBox(box.extents.x, box.extents.y, ToB2(box.center), 0.0f);
    s.box.lowerBound = ToB2(box.min());
    s.box.upperBound = ToB2(box.max());
    // The tree keeps a fattened box and only re-inserts the proxy when the shape leaves it.
    impl_->TreeOf(s).MoveProxy(s.proxy, s.box, s.polygon.m_centroid - oldCenter);
}

void Physics::DestroyShape(ShapeId id) {
    if (id == kNoShape) {
        return;
    }
    impl_->Free(id);
}

} // namespace engine
