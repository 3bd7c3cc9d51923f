#pragma once

#include "sprite_atlas.hpp"

// Paints the "enemies" sheet: the stompable walker (faces left), the deadly spiky critter and the
// spring pad the runner bounces off. Every sprite is pivoted at its bottom centre.
class EnemyArt {
public:
    SpriteAtlas paint() const;
};
