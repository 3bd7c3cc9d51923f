#pragma once
// Base of the behaviours that draw in the world (sprites, tile maps, particles): bounds for culling and
// visibility, a sorting order, and the items they add to a frame's draw list. While active and enabled
// a drawable is known to the render subsystem; it starts unseen, so the first frame its bounds meet a
// camera's view raises OnBecameVisible on every behaviour of its object (see Renderer).

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

#include <cstdint>

namespace engine {

struct DrawList;

class Drawable : public Behaviour {
public:
    Drawable() = default;
    Drawable(const Drawable& o) : Behaviour(o), sortingOrder(o.sortingOrder) {}

    // Higher orders draw over lower ones; equal orders draw in the order they were enabled.
    int sortingOrder = 0;

    // Where it draws, in world units.
    virtual Bounds bounds() const = 0;
    // Adds what it draws to the list's world items; `view` is the main camera's view.
    virtual void AddDrawItems(DrawList& list, const Bounds& view) const = 0;

    // Whether its bounds met a camera's view at the last visibility check.
    bool isVisible() const { return visible_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Renderer;
    bool visible_ = false;
    bool registered_ = false;
    Bounds checkedBounds_;       // at the last visibility check, reused by the draw phase that follows it
    std::uint32_t sequence_ = 0; // order of enabling, for stable sorting
};

} // namespace engine
