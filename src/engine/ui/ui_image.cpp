/*
 * Adds one screen item for an image, over the element's whole box or the largest centred part of
 * it with the sprite's shape.
 */
#include "engine/ui/ui_image.hpp"

#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"

#include <algorithm>

namespace engine {

void UiImage::AddDrawItems(DrawList& list, const UiBox& box, const UiSpace&, const Canvas& canvas) const {
    const Color c = drawColor();
    // Invisible, so nothing is drawn; hit tests do not look at the colour.
    if (c.a <= 0.0f) {
        return;
    }
    UiBox shown = box;
    if (preserveAspect && sprite && !sprite.plain()) {
        // The largest box of the sprite's shape that fits, centred.
        const Vector2 size = box.size();
        const float aspect = static_cast<float>(sprite.rect.w) / static_cast<float>(sprite.rect.h);
        // A square sprite in a 200 by 100 box: 2 > 1, so the height limits it to 100 by 100.
        const Vector2 fit =
            size.x / size.y > aspect ? Vector2{size.y * aspect, size.y} : Vector2{size.x, size.x / aspect};
        shown = {box.center() - fit * 0.5f, box.center() + fit * 0.5f};
    }
    DrawItem& item = list.screen.emplace_back();
    item.image = sprite ? sprite.image : kNoImage;
    item.source = sprite.rect;
    item.color = c;
    item.corners = canvas.ScreenCorners(shown);
}

} // namespace engine
