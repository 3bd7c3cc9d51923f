/*
 * Turns a sprite and its object's transform into a world-space box and a draw item. The box is
 * worked out again only when the transform version or the sprite differs from the cached one,
 * while the draw item takes the transform as it is at the call.
 */
#include "engine/render/sprite_renderer.hpp"

#include "engine/render/draw_list.hpp"

namespace engine {

// Maps all four corners, since after a rotation any of them can be the extreme: a 2 x 1 box given
// a quarter turn becomes 1 x 2.
Bounds TransformBounds(const Affine& m, const Bounds& local) {
    const Vector2 lo = local.min();
    const Vector2 hi = local.max();
    const Vector2 p[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
    Vector2 a = p[0], b = p[0];
    for (const Vector2& q : p) {
        a = {std::min(a.x, q.x), std::min(a.y, q.y)};
        b = {std::max(b.x, q.x), std::max(b.y, q.y)};
    }
    return Bounds::FromMinMax(a, b);
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite) {
        return {sceneObject().position().xy(), {}};
    }
    const std::uint64_t version = sceneObject().transformVersion();
    if (!cache_.valid || cache_.version != version || !(cache_.sprite == sprite)) {
        cache_.bounds = TransformBounds(sceneObject().localToWorld(), sprite.localBounds());
        cache_.version = version;
        cache_.sprite = sprite;
        cache_.valid = true;
    }
    return cache_.bounds;
}

void SpriteRenderer::AddDrawItems(DrawList& list, const Bounds&) const {
    if (!sprite || color.a <= 0.0f) {
        return;
    }
    const Affine m = sceneObject().localToWorld();
    list.AddSprite(
        list.world, sprite, color, [&m](Vector2 p) { return m.Apply(p); }, flipX, flipY);
}

} // namespace engine
