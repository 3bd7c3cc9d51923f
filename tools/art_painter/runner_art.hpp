#pragma once

#include "sprite_atlas.hpp"

// Paints the hero's frames into the "runner" sheet: a small round runner facing right, 0.8 x 1.0 units,
// every frame pivoted at the bottom centre of its collider.
class RunnerArt {
public:
    SpriteAtlas paint() const;
    // The runner in mid-stride, drawn around its feet point (0, 0) of the current transform, 96 px tall
    // at scale 1: for pictures other than the sheet (the program's icon).
    void paintRunning(Painter& p) const;
};

class Painter;

// Paints the runner as it floats in the rescue bubble (calm, eyes closed, hands up), its feet at the
// painter's origin; the "rescue" sheet draws it inside its wobbling bubbles.
void paintRescuedRunner(Painter& p);
