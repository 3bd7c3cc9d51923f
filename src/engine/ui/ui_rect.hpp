#pragma once
// The rectangle of a user-interface element, laid out inside its parent's rectangle. Canvas units, y up,
// the canvas's lower-left corner at (0, 0):
//
//   the anchors (fractions of the parent's rectangle, anchorMin to anchorMax) give a reference box;
//   size   = the reference box's size + sizeDelta;
//   the pivot (normalised in this rectangle) sits at the reference box's pivot point + anchoredPosition.
//
// The object's local scale scales the element and its children about the pivot. Objects between
// elements without a UiRect take their parent's rectangle.

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Canvas;

// An axis-aligned rectangle in canvas units.
struct UiBox {
    Vector2 min;
    Vector2 max;
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where an element's layout space lies in the canvas: canvas = offset + scale * layout.
struct UiSpace {
    Vector2 offset;
    Vector2 scale{1.0f, 1.0f};
    Vector2 Apply(Vector2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    UiBox Apply(const UiBox& b) const { return {Apply(b.min), Apply(b.max)}; }
};

class UiRect : public BehaviourOf<UiRect> {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    // Fills the parent: anchors (0, 0) to (1, 1), no size delta, centred.
    void Stretch();
    // Anchored at one point of the parent (anchors equal), `size` large, its pivot `position` from it.
    void Place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f});

    // The laid-out size (unscaled): the anchors' span of the parent plus sizeDelta.
    float width() const;
    float height() const;
    Vector2 size() const;
    // Change the width keeping the anchors (the size delta takes up the difference).
    void SetWidth(float width);

    // The layout rectangle within a parent rectangle (both in the parent's layout space).
    UiBox LayOut(const UiBox& parent) const;

    // This element's rectangle on the canvas (scales applied).
    UiBox canvasBox() const;
};

// The layout rectangle and space of any object under a canvas: false when no active canvas holds it.
bool LayoutOf(const SceneObject& object, UiBox& layout, UiSpace& space, Canvas** canvas = nullptr);

// The child's rectangle and space inside its parent's, with its UiRect (if any) and local scale.
void LayOutChild(const SceneObject& child, const UiRect* rect, UiBox& layout, UiSpace& space);

} // namespace engine
