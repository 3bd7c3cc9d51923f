#pragma once

#include "sprite_atlas.hpp"

// Paints the "ads" sheet: the house network's own promotions for the game (three bottom banners,
// two full-screen video pictures) and the video's close button.
class AdsArt {
public:
    static constexpr int kBannerWidth = 1280;
    static constexpr int kBannerHeight = 90;
    static constexpr int kVideoWidth = 1280;
    static constexpr int kVideoHeight = 720;

    SpriteAtlas paint() const;
};
