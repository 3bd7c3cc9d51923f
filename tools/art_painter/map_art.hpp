#pragma once

#include "sprite_atlas.hpp"

// Paints the "map" sheet of the front end: one card per season for the level map, the white star and
// the paths between levels that the game tints, the bouncing marker over the furthest level, the ribbon
// behind the titles, and the hills at the foot of the splash screen.
class MapArt {
public:
    SpriteAtlas paint() const;
};
