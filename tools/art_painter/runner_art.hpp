#pragma once

#include "sprite_atlas.hpp"

// Paints the hero's frames into the "runner" sheet: a small round runner facing right, 0.8 x 1.0 units,
// every frame pivoted at the bottom centre of its collider.
class RunnerArt {
public:
    SpriteAtlas paint() const;
};

class Painter;

// Paints the runner as it floats in the rescue bubble (calm, eyes closed, hands up), its feet at the
// painter's origin; the "rescue" sheet draws it inside its wobbling bubbles.
void paintRescuedRunner(Painter& p);
