#pragma once
// Draws one sprite at its scene object, tinted by a colour; the object's rotation, scale and mirroring
// (a half-turn about the vertical axis) apply.

#include "engine/render/drawable.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class SpriteRenderer : public BehaviourOf<SpriteRenderer, Drawable> {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite s, Color c = Color::White()) : sprite(s), color(c) {}

    Sprite sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    Bounds bounds() const override;
    void AddDrawItems(DrawList& list, const Bounds& view) const override;

private:
    // The bounds last worked out, kept while the transform and the sprite stay as they were: most
    // sprites (coins, scenery) never move, and the render subsystem asks every frame. Never copied.
    struct BoundsCache {
        BoundsCache() = default;
        BoundsCache(const BoundsCache&) {}
        BoundsCache& operator=(const BoundsCache&) {
            valid = false;
            return *this;
        }
        bool valid = false;
        std::uint64_t version = 0;
        Sprite sprite;
        Bounds bounds;
    };
    mutable BoundsCache cache_;
};

// The world-space box around `local` mapped by `m`.
Bounds TransformBounds(const Affine& m, const Bounds& local);

} // namespace engine
