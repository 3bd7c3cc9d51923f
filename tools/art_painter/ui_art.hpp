#pragma once

#include "sprite_atlas.hpp"

// Paints the "ui" sheet: buttons and panels in a light fill that the game may tint, bars, icons,
// the level map's buttons and connectors, and the splash stripe.
class UiArt {
public:
    SpriteAtlas paint() const;
};
