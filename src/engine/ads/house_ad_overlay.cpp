/*
 * Paints the current ad state each frame, reading it from Ads and changing nothing there.
 * DrawOverlay leaves early when no ad shows, which also puts off loading the pictures until one is
 * needed. The banner is drawn before the video, so a full-screen video covers it. Lengths are
 * written for a 1280-wide screen and multiplied by the real width's ratio.
 */
#include "engine/ads/house_ad_overlay.hpp"

#include "engine/ads/ads.hpp"
#include "engine/ads/banner_view.hpp"
#include "engine/ads/rewarded_ad.hpp"
#include "engine/render/draw_list.hpp"

#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr float kReferenceWidth = 1280.0f;
constexpr Color kBadge{1.0f, 0.84f, 0.25f, 1.0f};
constexpr Color kInk{0.17f, 0.12f, 0.23f, 1.0f};

} // namespace

HouseAdOverlay::HouseAdOverlay(const Ads& ads)
    : ads_(ads), testAd_(std::make_shared<TextBlock>("Test Ad")), countdown_(std::make_shared<TextBlock>()) {}

void HouseAdOverlay::LoadPictures() {
    // Set whatever the lookups return, so a missing picture is not searched for again on every
    // frame.
    picturesLoaded_ = true;
    for (int i = 0; i < kBannerCreatives; ++i) {
        banners_[static_cast<std::size_t>(i)] = Sprite::Find("ads", "house_banner_" + std::to_string(i));
    }
    for (int i = 0; i < kVideoCreatives; ++i) {
        videos_[static_cast<std::size_t>(i)] = Sprite::Find("ads_video", "house_video_" + std::to_string(i));
    }
    close_ = Sprite::Find("ads", "ad_close");
}

void HouseAdOverlay::DrawOverlay(DrawList& list) {
    if (ads_.visibleBanner() == nullptr && ads_.showingVideo() == nullptr) {
        return;
    }
    if (!picturesLoaded_) {
        LoadPictures();
    }
    DrawBanner(list);
    DrawVideo(list);
}

void HouseAdOverlay::DrawBanner(DrawList& list) const {
    Bounds where;
    if (!ads_.BannerOnScreen(where)) {
        return;
    }
    const BannerView* banner = ads_.visibleBanner();
    const float scale = list.screenSize.x / kReferenceWidth;
    const Vector2 topLeft = where.min();
    // The creative number can exceed the number of pictures, so it wraps: with three banners,
    // number 5 shows picture 2.
    const Sprite& picture = banners_[static_cast<std::size_t>(banner->creative() % kBannerCreatives)];
    // Without a picture the banner becomes a plain quad in the badge colour, so its area stays
    // visible.
    list.AddScreenQuad(picture ? picture : Sprite::Plain({1.0f, 1.0f}), picture ? Color::White() : kBadge,
                       topLeft, where.size());
    // The badge that marks every house ad as a test ad.
    const Vector2 badgeSize{110.0f * scale, 28.0f * scale};
    const Vector2 badgeAt{topLeft.x + 8.0f * scale, topLeft.y + 6.0f * scale};
    list.AddScreenQuad(Sprite::Plain({1.0f, 1.0f}), kBadge, badgeAt, badgeSize);
    list.AddScreenText(testAd_, badgeAt, badgeSize, 18.0f * scale, TextAlignment::MiddleCenter, kInk).wrap =
        false;
}

void HouseAdOverlay::DrawVideo(DrawList& list) {
    const RewardedAd* video = ads_.showingVideo();
    if (video == nullptr) {
        return;
    }
    const float scale = list.screenSize.x / kReferenceWidth;
    // The black quad goes first, so the game stays covered even when the video's picture is
    // missing.
    list.AddScreenQuad(Sprite::Plain({1.0f, 1.0f}), Color::Black(), {0.0f, 0.0f}, list.screenSize);
    const Sprite& picture = videos_[static_cast<std::size_t>(video->creative() % kVideoCreatives)];
    if (picture) {
        list.AddScreenQuad(picture, Color::White(), {0.0f, 0.0f}, list.screenSize);
    }

    // "Test Ad" and the countdown on a dark strip along the top.
    const int seconds = static_cast<int>(std::ceil(ads_.videoSecondsLeft()));
    // The text is rewritten only when the number changes. `shownSeconds_` starts at -1, which no
    // countdown value equals, so the first frame always writes it.
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        countdown_->SetText(seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned");
    }
    // At scale 1 the strip is 104 high, and the badge (32 to 72) and the close button (20 to 84)
    // are both centred on 52; change these numbers together with those in
    // Ads::closeButtonOnScreen.
    const Vector2 strip{list.screenSize.x, 104.0f * scale};
    list.AddScreenQuad(Sprite::Plain({1.0f, 1.0f}), Color{0.0f, 0.0f, 0.0f, 0.55f}, {0.0f, 0.0f}, strip);
    const Vector2 badgeSize{140.0f * scale, 40.0f * scale};
    const Vector2 badgeAt{32.0f * scale, 32.0f * scale};
    list.AddScreenQuad(Sprite::Plain({1.0f, 1.0f}), kBadge, badgeAt, badgeSize);
    list.AddScreenText(testAd_, badgeAt, badgeSize, 24.0f * scale, TextAlignment::MiddleCenter, kInk).wrap =
        false;
    // The countdown starts one gap to the right of the badge: 32 + 140 + 24 = 196 at scale 1.
    list.AddScreenText(countdown_, {badgeAt.x + badgeSize.x + 24.0f * scale, badgeAt.y},
                       {480.0f * scale, badgeSize.y}, 28.0f * scale, TextAlignment::MiddleLeft,
                       Color::White())
        .wrap = false;

    // Taps are tested against this same rectangle, so the drawn button and the one that responds
    // cannot drift apart.
    const Bounds close = ads_.closeButtonOnScreen();
    list.AddScreenQuad(close_ ? close_ : Sprite::Plain({1.0f, 1.0f}), Color::White(), close.min(),
                       close.size());
}

} // namespace engine
