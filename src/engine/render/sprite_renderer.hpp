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
};

// The world-space box around `local` mapped by `m`.
Bounds TransformBounds(const Affine& m, const Bounds& local);

} // namespace engine
