#pragma once

#include "sprite_atlas.hpp"

// Paints the "splash" sheet: the plate the splash screen's title sits on.
class SplashArt {
public:
    SpriteAtlas paint() const;
};
