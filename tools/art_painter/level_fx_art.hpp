#pragma once

#include "sprite_atlas.hpp"

// Paints the "level_fx" sheet: the level's effects that sit on top of the items, the star sparkle of the
// star bar and the level-complete screen, the small glint its bursts throw, and the soft pill behind the
// heads-up display's labels.
class LevelFxArt {
public:
    SpriteAtlas paint() const;
};
