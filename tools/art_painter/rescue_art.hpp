#pragma once

#include "sprite_atlas.hpp"

// Paints the "rescue" sheet: the rescue bubble carrying the runner (four frames of a wobble: the shell
// squashes and stretches and its shine slides round, the runner inside keeps still), its burst when the tap
// breaks it (four frames: the rim splits and flies apart in beads of film that spread and fade), and the
// puff of dust a stomped walker leaves (four frames, spreading and thinning out).
class RescueArt {
public:
    SpriteAtlas paint() const;
};
