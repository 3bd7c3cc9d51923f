#pragma once
// A picture on the user interface: a sprite stretched over the element's rectangle (or fitted inside it,
// keeping its shape), or a plain rectangle of its colour when it has no sprite.

#include "engine/render/sprite.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace engine {

class UiImage : public BehaviourOf<UiImage, UiGraphic> {
public:
    UiImage() = default;
    explicit UiImage(Color c) { color = c; }
    explicit UiImage(Sprite s, Color c = Color::White()) : sprite(s) { color = c; }

    Sprite sprite; // empty: a plain rectangle
    bool preserveAspect = false;

    void AddDrawItems(DrawList& list, const UiBox& box, const UiSpace& space,
                      const Canvas& canvas) const override;
};

} // namespace engine
