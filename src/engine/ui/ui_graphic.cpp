/*
 * Multiplies a graphic's own colour by its tint, channel by channel, alpha included.
 */
#include "engine/ui/ui_graphic.hpp"

namespace engine {

Color UiGraphic::drawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

} // namespace engine
