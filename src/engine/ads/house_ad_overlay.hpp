#pragma once
// Draws what the house network shows, over the user interface: the visible banner as a strip at its
// edge with a "Test Ad" badge, and a rewarded video on the screen as a full-screen picture with its
// countdown and close button. Pictures come from the "ads" sprite sheet (banners, the close button) and
// the "ads_video" sheet (the videos), each read on first use.

#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/text_block.hpp"

#include <array>
#include <memory>

namespace engine {

class Ads;

class HouseAdOverlay : public Renderer::Overlay {
public:
    static constexpr int kBannerCreatives = 3;
    static constexpr int kVideoCreatives = 2;

    explicit HouseAdOverlay(const Ads& ads);
    void DrawOverlay(DrawList& list) override;

private:
    void LoadPictures();
    void DrawBanner(DrawList& list) const;
    void DrawVideo(DrawList& list);

    const Ads& ads_;
    bool picturesLoaded_ = false;
    std::array<Sprite, kBannerCreatives> banners_;
    std::array<Sprite, kVideoCreatives> videos_;
    Sprite close_;
    std::shared_ptr<TextBlock> testAd_;
    std::shared_ptr<TextBlock> countdown_;
    int shownSeconds_ = -1; // the countdown's number as last written
};

} // namespace engine
