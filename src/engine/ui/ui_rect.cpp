/*
 * Places elements inside their parents' rectangles and finds where they end up on the canvas.
 * LayoutOf climbs from an object to the nearest canvas, then LayOutChild narrows the box one level
 * at a time on the way back down. Boxes stay unscaled throughout; scales gather in the UiSpace and
 * are applied at the end.
 */
#include "engine/ui/ui_rect.hpp"

#include "engine/ui/canvas.hpp"

namespace engine {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

// The layout size of the parent element, for stretched anchors.
Vector2 ParentSize(const SceneObject& object) {
    UiBox layout;
    UiSpace space;
    if (object.parent() != nullptr && LayoutOf(*object.parent(), layout, space)) {
        return layout.size();
    }
    // With no canvas above the parent, stretched sizes are measured against the reference
    // resolution.
    return Canvas::kReferenceResolution;
}

} // namespace

void UiRect::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {};
    sizeDelta = {};
}

void UiRect::Place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot_) {
    anchorMin = anchor;
    anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = pivot_;
}

UiBox UiRect::LayOut(const UiBox& parent) const {
    const Vector2 span = parent.size();
    const Vector2 lo = parent.min + Mul(span, anchorMin);
    const Vector2 hi = parent.min + Mul(span, anchorMax);
    const Vector2 size = hi - lo + sizeDelta;
    // A parent 1000 wide, anchors 0 to 1, sizeDelta -40 and pivot 0.5 give size 960, pivotAt 500
    // and a box from 20 to 980.
    const Vector2 pivotAt = lo + Mul(hi - lo, pivot) + anchoredPosition;
    const Vector2 min = pivotAt - Mul(size, pivot);
    return {min, min + size};
}

Vector2 UiRect::size() const {
    const bool stretched = anchorMin.x != anchorMax.x || anchorMin.y != anchorMax.y;
    // Equal anchors multiply the parent's size by zero, so the climb to the canvas is skipped.
    const Vector2 parent = stretched ? ParentSize(sceneObject()) : Vector2{};
    return Mul(parent, anchorMax - anchorMin) + sizeDelta;
}

float UiRect::width() const {
    return size().x;
}

float UiRect::height() const {
    return size().y;
}

void UiRect::SetWidth(float width) {
    const float span =
        anchorMin.x != anchorMax.x ? ParentSize(sceneObject()).x * (anchorMax.x - anchorMin.x) : 0.0f;
    sizeDelta.x = width - span;
}

UiBox UiRect::canvasBox() const {
    UiBox layout;
    UiSpace space;
    if (!LayoutOf(sceneObject(), layout, space)) {
        return {};
    }
    return space.Apply(layout);
}

void LayOutChild(const SceneObject& child, const UiRect* rect, UiBox& layout, UiSpace& space) {
    const UiBox box = rect != nullptr ? rect->LayOut(layout) : layout;
    const Vector2 pivot = rect != nullptr ? rect->pivot : Vector2{0.5f, 0.5f};
    const Vector3 s3 = child.localScale();
    const Vector2 s{s3.x, s3.y};
    if (s.x != 1.0f || s.y != 1.0f) {
        // Scaling about the pivot: canvas = space(P + s (p - P)).
        const Vector2 p = box.min + Mul(box.size(), pivot);
        // The offset must be set before the scale, as Apply still needs the parent's scale. With P
        // = 100 and s = 0.5 in an unscaled space the offset is 50, so 100 stays put and 200 lands
        // at 150.
        space.offset = space.Apply(p - Mul(s, p));
        space.scale = Mul(space.scale, s);
    }
    layout = box;
}

bool LayoutOf(const SceneObject& object, UiBox& layout, UiSpace& space, Canvas** canvas) {
    if (Canvas* c = object.GetBehaviour<Canvas>()) {
        layout = {{0.0f, 0.0f}, c->size()};
        space = {};
        if (canvas != nullptr) {
            *canvas = c;
        }
        return true;
    }
    if (object.parent() == nullptr || !LayoutOf(*object.parent(), layout, space, canvas)) {
        return false;
    }
    LayOutChild(object, object.GetBehaviour<UiRect>(), layout, space);
    return true;
}

} // namespace engine
