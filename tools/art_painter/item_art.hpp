#pragma once

#include "sprite_atlas.hpp"

// Paints the "items" sheet: coins, surprise boxes, debris and sparkles, the coin machine, checkpoint
// and finish arch, the tap alert and the HUD's stars, heart and padlock.
class ItemArt {
public:
    SpriteAtlas paint() const;
};
