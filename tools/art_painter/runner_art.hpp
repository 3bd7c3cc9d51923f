#pragma once

#include "sprite_atlas.hpp"

// Paints the hero's frames into the "runner" sheet: a small round runner facing right, 0.8 x 1.0 units,
// every frame pivoted at the bottom centre of its collider.
class RunnerArt {
public:
    SpriteAtlas paint() const;
};
