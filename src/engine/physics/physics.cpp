#include "engine/physics/physics.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/box_ray_cast.hpp"
#include "engine/physics/collider.hpp"

#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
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
    // How rays treat a shape. A box within kBoxRayLimit is tested with BoxRayCast and may be ruled out by
    // BoxRayCannotHit. A box wholly more than twice kBoxRayLimit out on either axis is missed by every ray
    // within kBoxRayLimit: through a side the ray runs parallel to, leaves before it starts (the side is
    // over 2^20 behind its start and the ray at most 2^21 long), or reaches at more than 1.5 of its length.
    // Anything else takes Box2D's polygon test.
    enum class RayKind : std::uint8_t { Box, FarBox, Polygon };

    // One shape of a collider: a convex polygon in world coordinates with its proxy in a tree. Free
    // records are chained through `nextInCollider`.
    struct Shape {
        // Read through PolygonOf: a moved box sets its polygon anew only when something asks for it.
        mutable b2PolygonShape polygon;
        mutable bool polygonStale = false; // a box whose polygon is still to be made from the two below
        b2Vec2 centroid{0.0f, 0.0f};       // the polygon's, which for a box is its centre
        b2Vec2 halfSize{0.0f, 0.0f};       // a box's half width and height
        b2AABB box;
        Collider* owner = nullptr; // null: free
        std::uint32_t key = 0;
        std::int32_t proxy = b2_nullNode;
        bool inTriggerTree = false;
        bool inGridTree = false; // a solid of a collider that finds its own shapes for rays
        // What rays may assume of the shape (see RayKind), and its sides as the polygon has them.
        RayKind rayKind = RayKind::Polygon;
        RayBox rayBox;
        std::int32_t solidIndex = -1; // its place in `solidBoxes` while in the rays' tree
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
    // The shapes of the rays' tree again, as a list sorted by `key`: a ray first looks here whether any of
    // them can be hit at all, and walks the tree only when the list cannot tell (see SolidsForRay). The key
    // is a box's left side; polygons go first.
    struct SolidBox {
        RayBox box;
        float key = 0;
        ShapeId id = kNoShape;
        RayKind kind = RayKind::Polygon;
    };
    std::vector<SolidBox> solidBoxes;
    int solidPolygons = 0;           // shapes in the rays' tree of RayKind::Polygon
    float widestSolid = 0.0f;        // no RayKind::Box shape there has been wider; never shrinks
    std::vector<Collider*> findsOwn; // registered colliders that find their own shapes for rays
    std::vector<Shape> shapes;
    ShapeId freeShapes = kNoShape;
    int liveShapes = 0;

    // What a ray query checks of each collider before the ray is cast: the transform version of its object
    // when its shapes were last brought up to date (kAlwaysSync: every query looks again).
    struct Watch {
        Collider* collider = nullptr;
        const SceneObject* object = nullptr;
        std::uint64_t version = 0;
    };
    static constexpr std::uint64_t kAlwaysSync = ~std::uint64_t{0};

    std::vector<Collider*> colliders; // registered, by slot
    std::vector<ShapeList> lists;     // by collider slot
    std::vector<Watch> watches;       // by collider slot
    int waiting = 0;                  // watches at kAlwaysSync
    // Registered colliders by their objects, sorted by object: for the colliders of one object at once.
    struct ObjectSlot {
        const SceneObject* object;
        std::uint32_t slot;
    };
    std::vector<ObjectSlot> byObject;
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
    std::uint64_t seenTriggerSettings = ~std::uint64_t{0}; // TriggerFlag::settings() at the last full look

    Impl() {
        shapes.reserve(256);
        solidBoxes.reserve(256);
        colliders.reserve(128);
        lists.reserve(128);
        watches.reserve(128);
        byObject.reserve(128);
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
        if (!s.inTriggerTree && !s.inGridTree) {
            s.solidIndex = static_cast<std::int32_t>(solidBoxes.size());
            solidBoxes.push_back({});
            solidPolygons += s.rayKind == RayKind::Polygon ? 1 : 0;
            PlaceSolid(id);
        }
    }

    void DestroyProxy(Shape& s) {
        TreeOf(s).DestroyProxy(s.proxy);
        if (s.solidIndex >= 0) {
            // Closed up in order.
            for (auto i = static_cast<std::size_t>(s.solidIndex); i + 1 < solidBoxes.size(); ++i) {
                SetSolid(i, solidBoxes[i + 1]);
            }
            solidBoxes.pop_back();
            solidPolygons -= s.rayKind == RayKind::Polygon ? 1 : 0;
            s.solidIndex = -1;
        }
    }

    // Writes the shape's entry in `solidBoxes` anew and moves it to its place in the order: a moved box
    // mostly stays where it was or steps past a neighbour or two.
    void PlaceSolid(ShapeId id) {
        const Shape& s = shapes[static_cast<std::size_t>(id)];
        auto index = static_cast<std::size_t>(s.solidIndex);
        SolidBox moving;
        moving.box = s.rayBox;
        moving.key = s.rayKind == RayKind::Polygon ? -std::numeric_limits<float>::infinity() : s.rayBox.minX;
        moving.id = id;
        moving.kind = s.rayKind;
        if (s.rayKind == RayKind::Box) {
            widestSolid = std::max(widestSolid, s.rayBox.maxX - s.rayBox.minX);
        }
        while (index > 0 && solidBoxes[index - 1].key > moving.key) {
            SetSolid(index, solidBoxes[index - 1]);
            --index;
        }
        while (index + 1 < solidBoxes.size() && solidBoxes[index + 1].key < moving.key) {
            SetSolid(index, solidBoxes[index + 1]);
            ++index;
        }
        SetSolid(index, moving);
    }

    void SetSolid(std::size_t index, const SolidBox& entry) {
        solidBoxes[index] = entry;
        shapes[static_cast<std::size_t>(entry.id)].solidIndex = static_cast<std::int32_t>(index);
    }

    // The shape's polygon, made now for a box that moved since it was last asked for.
    static const b2PolygonShape& PolygonOf(const Shape& s) {
        if (s.polygonStale) {
            s.polygon.SetAsBox(s.halfSize.x, s.halfSize.y, s.centroid, 0.0f);
            s.polygonStale = false;
        }
        return s.polygon;
    }

    // The sides of a box as b2PolygonShape::SetAsBox places them without a turn: it puts the corners from
    // the lower left counter-clockwise, each the corner of the half size moved by the same transform
    // (b2Mul, with the sine and cosine of a zero angle), and side i (bottom, right, top, left) runs from
    // corner i. The same operations on the same numbers, so the same bits, without making the polygon.
    static RayBox BoxSides(b2Vec2 center, b2Vec2 half) {
        b2Transform xf;
        xf.p = center;
        xf.q.Set(0.0f);
        const b2Vec2 lowerLeft = b2Mul(xf, b2Vec2(-half.x, -half.y));
        const b2Vec2 lowerRight = b2Mul(xf, b2Vec2(half.x, -half.y));
        const b2Vec2 upperRight = b2Mul(xf, b2Vec2(half.x, half.y));
        const b2Vec2 upperLeft = b2Mul(xf, b2Vec2(-half.x, half.y));
        return {upperLeft.x, lowerLeft.y, lowerRight.x, upperRight.y};
    }

    // The box ray test's view of a shape, after its polygon or box changed.
    void SetRayBox(ShapeId id, bool axisAligned) {
        Shape& s = shapes[static_cast<std::size_t>(id)];
        const RayKind was = s.rayKind;
        if (s.polygonStale) {
            s.rayBox = BoxSides(s.centroid, s.halfSize);
        } else {
            // Each side's place taken from its own corner, as above.
            const b2Vec2* corner = s.polygon.m_vertices;
            s.rayBox = {corner[3].x, corner[0].y, corner[1].x, corner[2].y};
        }
        const RayBox& b = s.rayBox;
        constexpr float kFar = 2.0f * kBoxRayLimit;
        if (!axisAligned || !(b.minX <= b.maxX && b.minY <= b.maxY) || !std::isfinite(b.minX) ||
            !std::isfinite(b.minY) || !std::isfinite(b.maxX) || !std::isfinite(b.maxY)) {
            s.rayKind = RayKind::Polygon;
        } else if (WithinBoxRayLimit({b.minX, b.minY}) && WithinBoxRayLimit({b.maxX, b.maxY})) {
            s.rayKind = RayKind::Box;
        } else if (b.maxX < -kFar || b.minX > kFar || b.maxY < -kFar || b.minY > kFar) {
            s.rayKind = RayKind::FarBox;
        } else {
            s.rayKind = RayKind::Polygon;
        }
        if (s.solidIndex >= 0) {
            solidPolygons += (s.rayKind == RayKind::Polygon ? 1 : 0) - (was == RayKind::Polygon ? 1 : 0);
            PlaceSolid(id);
        }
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
        DestroyProxy(s);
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
        SetVersion(watches[c.slot_], c.SyncEveryQuery());
        return moved;
    }

    void SetVersion(Watch& watch, bool always) {
        waiting -= watch.version == kAlwaysSync ? 1 : 0;
        watch.version = always ? kAlwaysSync : watch.object->transformVersion();
        waiting += watch.version == kAlwaysSync ? 1 : 0;
    }

    std::vector<ObjectSlot>::iterator FirstOf(const SceneObject* object) {
        return std::lower_bound(
            byObject.begin(), byObject.end(), object,
            [](const ObjectSlot& e, const SceneObject* o) { return std::less<>()(e.object, o); });
    }

    // The entry of `object`'s collider at `slot`, or the end.
    std::vector<ObjectSlot>::iterator Listed(const SceneObject* object, std::uint32_t slot) {
        for (auto it = FirstOf(object); it != byObject.end() && it->object == object; ++it) {
            if (it->slot == slot) {
                return it;
            }
        }
        return byObject.end();
    }

    void Unlist(const SceneObject* object, std::uint32_t slot) {
        if (const auto it = Listed(object, slot); it != byObject.end()) {
            byObject.erase(it);
        }
    }

    void Renumber(const SceneObject* object, std::uint32_t from, std::uint32_t to) {
        if (const auto it = Listed(object, from); it != byObject.end()) {
            it->slot = to;
        }
    }

    // A collider that became a trigger, or stopped being one, takes its shapes to the other tree.
    void MoveToTree(Collider& c) {
        for (ShapeId id = lists[c.slot_].first; id != kNoShape;
             id = shapes[static_cast<std::size_t>(id)].nextInCollider) {
            DestroyProxy(shapes[static_cast<std::size_t>(id)]);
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
        if (SyncOneMover()) {
            syncedClock = world->transformClock();
            return;
        }
        // Run before most rays, so kept to a few loads a collider. Syncing adds and removes no collider, so
        // the list stays where it is. No object's version ever reaches kAlwaysSync.
        for (const Watch& watch : watches) {
            SyncIfChanged(watch);
        }
        SyncFresh();
        syncedClock = world->transformClock();
    }

    // Rays never meet a trigger: where it is matters to the contact pass only.
    void SyncIfChanged(const Watch& watch) {
        Collider& c = *watch.collider;
        if (c.isTrigger != c.lastTrigger_ ||
            (!c.isTrigger && watch.object->transformVersion() != watch.version)) {
            Sync(c);
        }
    }

    // Colliders registered since the last contact pass are synced by every pass until it takes them.
    void SyncFresh() {
        for (Collider* c : fresh) {
            if (c != nullptr) {
                Sync(*c);
            }
        }
    }

    // When one transform change is all there was since the last sync, and no trigger flag was set: only
    // colliders of that object and of objects under it can have moved, and only those (with any that
    // waits for something) are looked at, by the same rule and in the same order as SyncMoved's. False
    // when that does not apply.
    bool SyncOneMover() {
        if (world->transformClock() != syncedClock + 1 || TriggerFlag::settings() != seenTriggerSettings) {
            seenTriggerSettings = TriggerFlag::settings();
            return false;
        }
        const SceneObject* moved = world->Resolve(world->lastTransformChanged());
        if (moved == nullptr || waiting > 0) {
            return false;
        }
        // The colliders of the moved object and of those under it, up to a few.
        std::array<std::uint32_t, 16> found;
        std::size_t count = 0;
        std::array<const SceneObject*, 32> pending;
        std::size_t left = 0;
        pending[left++] = moved;
        while (left > 0) {
            const SceneObject* o = pending[--left];
            for (auto it = FirstOf(o); it != byObject.end() && it->object == o; ++it) {
                if (count == found.size()) {
                    return false;
                }
                found[count++] = it->slot;
            }
            for (const SceneObject* child : o->children()) {
                if (left == pending.size()) {
                    return false;
                }
                pending[left++] = child;
            }
        }
        std::sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count));
        for (std::size_t i = 0; i < count; ++i) {
            SyncIfChanged(watches[found[i]]);
        }
        SyncFresh();
        return true;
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
        bool boxTests; // the ray keeps to kBoxRayLimit: boxes take BoxRayCast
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
            if (s.rayKind == RayKind::Box && boxTests) {
                BoxRayHit hit;
                if (!BoxRayCast(s.rayBox, FromB2(input.p1), FromB2(input.p2), input.maxFraction, hit)) {
                    return input.maxFraction;
                }
                out.fraction = hit.fraction;
                out.normal = ToB2(hit.normal);
            } else if (!PolygonOf(s).RayCast(&out, input, Identity(), 0)) {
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

    // What the list of solid boxes tells a ray about the rays' tree (see SolidsForRay).
    struct SolidsAnswer {
        bool walkTree = false;      // the tree must be walked
        ShapeId nearest = kNoShape; // else the one shape the ray meets first, if any
    };

    // Whether the ray may meet any shape of the rays' tree, and when it can, whether the list alone names
    // the shape the tree walk would report. Every box in `mask` that is not a trigger is ruled out by
    // BoxRayCannotHit or tried with BoxRayCast up to the ray's end. Boxes more than kRayBoxMargin away from
    // the ray's box are ruled out unasked: within kBoxRayLimit rounding moves no difference by more than
    // 1/16, so such a box is missed through a side the ray runs parallel to outside it, leaves before it
    // starts, or reaches beyond its end (by over a quarter of a unit more than the ray's own length, which
    // no rounding of the division brings back to 1). A ray that starts strictly inside a box never meets
    // it (no side is entered), so its own box goes without the full test. A box's hit and its fraction do not
    // depend on the limit the tree walk gives it (a nearer limit only turns a hit into a miss), so when one
    // box is met strictly nearer than every other, the walk ends on that box whatever its order; a tie is
    // left to the walk, whose order settles it.
    static constexpr float kRayBoxMargin = 0.5f;

    SolidsAnswer SolidsForRay(const RayCallback& callback) const {
        if (!callback.boxTests || solidPolygons > 0) {
            return {!solidBoxes.empty(), kNoShape};
        }
        const Vector2 from = FromB2(callback.from);
        const Vector2 to = FromB2(callback.to);
        const Vector2 lower{std::min(from.x, to.x) - kRayBoxMargin, std::min(from.y, to.y) - kRayBoxMargin};
        const Vector2 upper{std::max(from.x, to.x) + kRayBoxMargin, std::max(from.y, to.y) + kRayBoxMargin};
        // Boxes whose left side is further left than the widest box (and a unit more) end left of `lower`.
        const float first = lower.x - (widestSolid + 1.0f);
        const auto begin = std::lower_bound(solidBoxes.begin(), solidBoxes.end(), first,
                                            [](const SolidBox& e, float key) { return e.key < key; });
        SolidsAnswer answer;
        float nearest = 0.0f;
        bool tie = false;
        for (auto it = begin; it != solidBoxes.end() && !(it->key > upper.x); ++it) {
            const SolidBox& solid = *it;
            const RayBox& b = solid.box;
            if (solid.kind == RayKind::FarBox || b.maxX < lower.x || b.minY > upper.y || b.maxY < lower.y) {
                continue;
            }
            // The box first, from the list alone: the ray's own box goes here, without a look at its
            // collider.
            if ((from.x > b.minX && from.x < b.maxX && from.y > b.minY && from.y < b.maxY) ||
                BoxRayCannotHit(b, from, to)) {
                continue;
            }
            const Collider& c = *shapes[static_cast<std::size_t>(solid.id)].owner;
            if (c.isTrigger || !callback.mask.Contains(c.sceneObject().layer())) {
                continue;
            }
            BoxRayHit hit;
            if (!BoxRayCast(b, from, to, 1.0f, hit)) {
                continue;
            }
            if (answer.nearest == kNoShape || hit.fraction < nearest) {
                answer.nearest = solid.id;
                nearest = hit.fraction;
                tie = false;
            } else if (hit.fraction == nearest) {
                tie = true;
            }
        }
        if (tie) {
            return {true, kNoShape};
        }
        return answer;
    }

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
            const Vector2 lower = FromB2(b2Min(input.p1, end));
            const Vector2 upper = FromB2(b2Max(input.p1, end));
            if (!c->OutOfReach(lower, upper)) {
                c->ShapesNear(lower, upper, visitor);
            }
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
        return Overlap(a.box, b.box) &&
               b2TestOverlap(&PolygonOf(a), 0, &PolygonOf(b), 0, Identity(), Identity());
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
    const Vector2 end = origin + unit * distance;
    const bool boxTests = WithinBoxRayLimit(origin) && WithinBoxRayLimit(end);
    Impl::RayCallback callback{&impl, mask, ToB2(origin), ToB2(end), boxTests, {}};
    b2RayCastInput input;
    input.p1 = callback.from;
    input.p2 = callback.to;
    input.maxFraction = 1.0f;
    const Impl::SolidsAnswer solids = impl.SolidsForRay(callback);
    // The nearest box, unless its collider counts the hit as none: then the walk decides.
    if (solids.walkTree ||
        (solids.nearest != kNoShape && callback.Test(input, solids.nearest) == input.maxFraction)) {
        impl.solids.RayCast(&callback, input);
    }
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
    impl.watches.push_back({&collider, &collider.sceneObject(), Impl::kAlwaysSync});
    ++impl.waiting;
    const SceneObject* object = &collider.sceneObject();
    auto place = impl.FirstOf(object);
    while (place != impl.byObject.end() && place->object == object) {
        ++place;
    }
    impl.byObject.insert(place, {object, collider.slot_});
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
    impl.waiting -= impl.watches[slot].version == Impl::kAlwaysSync ? 1 : 0;
    impl.Unlist(&collider.sceneObject(), slot);
    if (last != &collider) {
        impl.Renumber(&last->sceneObject(), last->slot_, slot);
    }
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
    s.polygonStale = false;
    s.centroid = s.polygon.m_centroid;
    s.halfSize = {box.extents.x, box.extents.y};
    impl_->SetRayBox(id, true);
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
    s.polygonStale = false;
    s.centroid = s.polygon.m_centroid;
    impl_->SetRayBox(id, false);
    impl_->Insert(id);
    return id;
}

void Physics::MoveBox(ShapeId id, const Bounds& box) {
    Impl::Shape& s = impl_->shapes[static_cast<std::size_t>(id)];
    assert(s.owner != nullptr);
    const b2Vec2 oldCenter = s.centroid;
    // The polygon waits for the contact pass or a polygon ray test; rays take the box's sides at once.
    s.polygonStale = true;
    s.centroid = ToB2(box.center);
    s.halfSize = {box.extents.x, box.extents.y};
    impl_->SetRayBox(id, true);
#ifndef NDEBUG
    b2PolygonShape made;
    made.SetAsBox(box.extents.x, box.extents.y, ToB2(box.center), 0.0f);
    const RayBox& b = s.rayBox;
    assert(std::bit_cast<std::uint32_t>(b.minX) == std::bit_cast<std::uint32_t>(made.m_vertices[3].x) &&
           std::bit_cast<std::uint32_t>(b.minY) == std::bit_cast<std::uint32_t>(made.m_vertices[0].y) &&
           std::bit_cast<std::uint32_t>(b.maxX) == std::bit_cast<std::uint32_t>(made.m_vertices[1].x) &&
           std::bit_cast<std::uint32_t>(b.maxY) == std::bit_cast<std::uint32_t>(made.m_vertices[2].y) &&
           made.m_centroid == s.centroid);
#endif
    s.box.lowerBound = ToB2(box.min());
    s.box.upperBound = ToB2(box.max());
    // The tree keeps a fattened box and only re-inserts the proxy when the shape leaves it.
    impl_->TreeOf(s).MoveProxy(s.proxy, s.box, s.centroid - oldCenter);
}

void Physics::DestroyShape(ShapeId id) {
    if (id == kNoShape) {
        return;
    }
    impl_->Free(id);
}

} // namespace engine
