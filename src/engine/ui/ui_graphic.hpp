#pragma once
// Base of what a user-interface element shows (images, text labels): a colour, whether it takes taps,
// and the items it adds to the screen part of a draw list. A button's tint multiplies the colour.

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

class Canvas;
struct DrawList;

class UiGraphic : public Behaviour {
public:
    UiGraphic() = default;
    UiGraphic(const UiGraphic& o) : Behaviour(o), color(o.color), raycastTarget(o.raycastTarget) {}

    Color color = Color::White();
    // Taps on it stop here (and go to the nearest button above it in the hierarchy).
    bool raycastTarget = true;

    // The colour it is drawn in: the colour times the tint.
    Color drawColor() const;
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

    // Adds its items for its rectangle on the canvas `box`; `space` holds the scales down to it.
    virtual void AddDrawItems(DrawList& list, const UiBox& box, const UiSpace& space,
                              const Canvas& canvas) const = 0;

private:
    Color tint_ = Color::White();
};

} // namespace engine
