#pragma once

#include "sprite_atlas.hpp"

// Paints the house network's own promotions for the game: the "ads" sheet (three bottom banners and the
// video's close button) and the "ads_video" sheet (two full-screen video pictures). They are two sheets
// because a banner shows on every menu, and the video pictures, four times its size, only while a video
// plays.
class AdsArt {
public:
    static constexpr int kBannerWidth = 1280;
    static constexpr int kBannerHeight = 90;
    static constexpr int kVideoWidth = 1280;
    static constexpr int kVideoHeight = 720;

    SpriteAtlas paint() const;
    SpriteAtlas paintVideos() const;
};
