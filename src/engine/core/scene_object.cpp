/*
 * Works out world transforms, activity and scene membership by walking the parent links, and keeps
 * version stamps that tell caches when they are out of date. Setters stamp the object from the
 * world's transform clock, and localToWorld reuses its stored matrix while no stamp up to the root
 * is newer. Changes of tree shape stamp the root instead. SetActive and SetParent note the
 * activity before their edit and pass it to World::ActivationChanged, which runs the hooks if it
 * differs afterwards.
 */
#include "engine/core/scene_object.hpp"

#include "engine/core/behaviour.hpp"
#include "engine/core/world.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Applies `l` first and this transform second. A parent with a = 2 and tx = 10 and a child with tx
// = 3 give tx = 2 * 3 + 10 = 16. z is added without scaling.
Affine Affine::Then(const Affine& l) const {
    Affine r;
    r.a = a * l.a + c * l.b;
    r.b = b * l.a + d * l.b;
    r.c = a * l.c + c * l.d;
    r.d = b * l.c + d * l.d;
    r.tx = a * l.tx + c * l.ty + tx;
    r.ty = b * l.tx + d * l.ty + ty;
    r.tz = tz + l.tz;
    return r;
}

Affine Affine::Inverse() const {
    const float det = a * d - b * c;
    Affine r;
    // A scale of 0 on x or y leaves nothing to invert. The result then undoes the translation and
    // keeps the identity for the rest, which avoids dividing by zero.
    if (det == 0.0f) {
        r.tx = -tx;
        r.ty = -ty;
        r.tz = -tz;
        return r;
    }
    const float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The offset goes through the inverted 2x2 part: a = 2 and tx = 10 give -(0.5 * 10) = -5, so
    // world x 16 maps back to 0.5 * 16 - 5 = 3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.tz = -tz;
    return r;
}

SceneObject::SceneObject(World& world, std::string_view name, int scene)
    : world_(&world), name_(name), scene_(scene), hierarchyVersion_(++world.hierarchyClock_) {}

SceneObject::~SceneObject() = default;

int SceneObject::scene() const {
    const SceneObject* o = this;
    while (o->parent_ != nullptr) {
        o = o->parent_;
    }
    return o->scene_;
}

bool SceneObject::activeInHierarchy() const {
    const SceneObject* o = this;
    for (;;) {
        if (!o->activeSelf_) {
            return false;
        }
        if (o->parent_ == nullptr) {
            return o->scene_ != kTemplateScene;
        }
        o = o->parent_;
    }
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Has to be read before the flag flips. Under an inactive parent it is false before and after,
    // so no hooks run.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    HierarchyChanged();
    world_->ActivationChanged(*this, was);
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_ != nullptr) {
        o = o->parent_;
    }
    return *o;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* child : children_) {
        if (child->name_ == first) {
            if (slash == std::string_view::npos) {
                return child;
            }
            // Siblings may share a name: for "Menu/Play", a first Menu without a Play does not end
            // the search and the next Menu is tried.
            if (SceneObject* found = child->FindChild(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

std::string SceneObject::Path() const {
    if (parent_ == nullptr) {
        return name_;
    }
    return parent_->Path() + "/" + name_;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    // World values, activity and scene all depend on the old parent chain, so they are read before
    // any link is cut.
    const Vector3 worldPosition = position();
    const Vector3 worldEuler = eulerAngles();
    const Vector3 worldScale = lossyScale();
    const bool was = activeInHierarchy();
    const int oldScene = scene();

    HierarchyChanged(); // the tree it leaves
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
    } else {
        world_->roots_.erase(std::remove(world_->roots_.begin(), world_->roots_.end(), this),
                             world_->roots_.end());
    }
    parent_ = newParent;
    if (newParent != nullptr) {
        newParent->children_.push_back(this);
    } else {
        // A child's own scene_ may be out of date, because scene() asks the root. Once the object
        // is a root its own value counts, so the former root's is stored.
        scene_ = oldScene;
        world_->roots_.push_back(this);
    }
    HierarchyChanged(); // the tree it joins

    TransformChanged();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetEulerAngles(worldEuler);
        if (newParent != nullptr) {
            // Divides the parent's scale out again: a world scale of 6 under a parent of 2 becomes
            // a local 3. On an axis where the parent's scale is 0 the world value is taken as it
            // is.
            const Vector3 p = newParent->lossyScale();
            localScale_ = {p.x != 0 ? worldScale.x / p.x : worldScale.x,
                           p.y != 0 ? worldScale.y / p.y : worldScale.y,
                           p.z != 0 ? worldScale.z / p.z : worldScale.z};
        } else {
            localScale_ = worldScale;
        }
        TransformChanged();
    }
    world_->ActivationChanged(*this, was);
}

Affine SceneObject::LocalMatrix() const {
    // Most objects are neither turned nor mirrored: the same numbers without the trigonometry (the sine of
    // a zero angle is that zero, its cosine 1, and an angle under a full turn is its own remainder).
    const float roll = localEuler_.z * (math::kPi / 180.0f);
    const float cosine = roll == 0.0f ? 1.0f : std::cos(roll);
    const float sine = roll == 0.0f ? roll : std::sin(roll);
    // A half-turn about the vertical axis seen from the front mirrors x.
    const float turn = std::abs(localEuler_.y);
    const float yaw = turn < 360.0f ? turn : std::fmod(turn, 360.0f);
    // A turn of 180 gives -1, and so does 540, whose remainder is 180. Exactly 90 or 270 does not
    // mirror. The sign of the angle plays no part.
    const float flip = (yaw > 90.0f && yaw < 270.0f) ? -1.0f : 1.0f;
    Affine m;
    m.a = cosine * flip * localScale_.x;
    m.b = sine * flip * localScale_.x;
    m.c = -sine * localScale_.y;
    m.d = cosine * localScale_.y;
    m.tx = localPosition_.x;
    m.ty = localPosition_.y;
    m.tz = localPosition_.z;
    return m;
}

Affine SceneObject::localToWorld() const {
    if (worldMatrixKnown_ && transformVersion() <= worldMatrixClock_) {
        return worldMatrix_;
    }
    worldMatrix_ = parent_ == nullptr ? LocalMatrix() : parent_->localToWorld().Then(LocalMatrix());
    // Stamped with the world's clock, not this object's version: changes elsewhere move the clock
    // on but leave this matrix valid, until a stamp in its own chain is newer.
    worldMatrixClock_ = world_->transformClock_;
    worldMatrixKnown_ = true;
    return worldMatrix_;
}

Vector3 SceneObject::position() const {
    if (parent_ == nullptr) {
        return localPosition_;
    }
    const Affine m = localToWorld();
    return {m.tx, m.ty, m.tz};
}

void SceneObject::SetPosition(Vector3 world) {
    TransformChanged();
    if (parent_ == nullptr) {
        localPosition_ = world;
        return;
    }
    const Affine parentMatrix = parent_->localToWorld();
    const Vector2 local = parentMatrix.Inverse().Apply(world.xy());
    localPosition_ = {local.x, local.y, world.z - parentMatrix.tz};
}

Vector3 SceneObject::eulerAngles() const {
    if (parent_ == nullptr) {
        return localEuler_;
    }
    return parent_->eulerAngles() + localEuler_;
}

void SceneObject::SetEulerAngles(Vector3 world) {
    TransformChanged();
    localEuler_ = parent_ == nullptr ? world : world - parent_->eulerAngles();
}

Vector3 SceneObject::lossyScale() const {
    if (parent_ == nullptr) {
        return localScale_;
    }
    const Vector3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void SceneObject::Translate(Vector3 delta) {
    if (parent_ == nullptr) {
        localPosition_ += delta;
        TransformChanged();
        return;
    }
    SetPosition(position() + delta);
}

void SceneObject::TransformChanged() {
    transformVersion_ = ++world_->transformClock_;
    world_->lastTransformChanged_ = id_;
}

void SceneObject::HierarchyChanged() {
    // Reaches the root through the current links, so it must run while the object is still
    // attached to the tree meant.
    root().hierarchyVersion_ = ++world_->hierarchyClock_;
}

std::uint64_t SceneObject::hierarchyVersion() const {
    const SceneObject* o = this;
    while (o->parent_ != nullptr) {
        o = o->parent_;
    }
    return o->hierarchyVersion_;
}

std::uint64_t SceneObject::ChainTransformVersion() const {
    // Versions come from one clock, so the newest in the chain tells whether anything in it changed.
    std::uint64_t newest = transformVersion_;
    for (const SceneObject* o = parent_; o != nullptr; o = o->parent_) {
        newest = std::max(newest, o->transformVersion_);
    }
    return newest;
}

bool SceneObject::mirrored() const {
    const Affine m = localToWorld();
    // A negative determinant means the axes have swapped handedness. Two mirrored levels cancel
    // out, and a negative scale on one axis counts like a half-turn.
    return m.a * m.d - m.b * m.c < 0.0f;
}

void SceneObject::Attach(std::unique_ptr<Behaviour> behaviour) {
    Behaviour& b = *behaviour;
    // Set before the world is told, since OnBehaviourAttached reads object_ and may run hooks
    // straight away.
    b.object_ = this;
    behaviours_.push_back(std::move(behaviour));
    HierarchyChanged();
    world_->OnBehaviourAttached(b);
}

SceneObjectRef::SceneObjectRef(SceneObject* object) {
    if (object != nullptr) {
        world_ = &object->world();
        object_ = object;
        id_ = object->id();
    }
}

SceneObject* SceneObjectRef::Get() const {
    if (world_ == nullptr) {
        return nullptr;
    }
    // The id is looked up first and object_ is merely compared, so a reference that outlives its
    // object gives nullptr. The world itself must still exist.
    return world_->Resolve(id_) == object_ ? object_ : nullptr;
}

} // namespace engine
