/*
 * Runs a make-believe ad network on the game's frame clock. Entry points, loads and shown videos
 * hand their results to Post, and BeginFrame sets the time, puts the overlay last, delivers the
 * callbacks that are due and then advances the video. Delivery comes before the video step, so a
 * video shown by a callback takes that same frame's input, while events the video step posts wait
 * for a later frame. Banners are held as raw pointers and the shown video as a shared one; screen
 * rectangles are computed here for both drawing and tap tests.
 */
#include "engine/ads/ads.hpp"

#include "engine/ads/ads_settings.hpp"
#include "engine/ads/banner_view.hpp"
#include "engine/ads/house_ad_overlay.hpp"
#include "engine/ads/rewarded_ad.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"

#include <algorithm>

namespace engine {
namespace {

constexpr float kReferenceWidth = 1280.0f;

// One table serves both directions, so a mode added here can be parsed and printed alike.
struct ModeName {
    HouseNetworkMode mode;
    const char* name;
};
constexpr ModeName kModeNames[] = {
    {HouseNetworkMode::Fill, "fill"},
    {HouseNetworkMode::FailBanner, "fail-banner"},
    {HouseNetworkMode::FailVideo, "fail-video"},
    {HouseNetworkMode::NoFill, "no-fill"},
    {HouseNetworkMode::Off, "off"},
};

} // namespace

// The match is exact and case-sensitive; "Fill" or an empty text gives no value rather than a
// default mode.
std::optional<HouseNetworkMode> ParseHouseNetworkMode(std::string_view text) {
    for (const ModeName& m : kModeNames) {
        if (text == m.name) {
            return m.mode;
        }
    }
    return std::nullopt;
}

const char* ToString(HouseNetworkMode mode) {
    for (const ModeName& m : kModeNames) {
        if (mode == m.mode) {
            return m.name;
        }
    }
    // Reached only for a value that has no row in the table.
    return "?";
}

Ads::Ads() : overlay_(std::make_unique<HouseAdOverlay>(*this)) {}

Ads::~Ads() {
    if (world_ != nullptr) {
        if (Renderer* renderer = world_->Find<Renderer>()) {
            renderer->RemoveOverlay(overlay_.get());
        }
    }
    // Queued callbacks hold the ads they are for: let them go while this is whole.
    queue_.clear();
    delivering_.clear();
    showing_.reset();
    // Banners may outlive this object, so their back pointers are cleared rather than left
    // dangling.
    for (BannerView* banner : banners_) {
        banner->ads_ = nullptr;
    }
}

// ---------------------------------------------------------------- the SDK's entry points

void Ads::Initialize(std::function<void()> onComplete) {
    ++initializeCalls_;
    // The call is counted but nothing is posted, so `onComplete` is dropped and loads keep failing
    // with code 1 unless an earlier call already completed.
    if (mode_ == HouseNetworkMode::Off) {
        return;
    }
    Post(kInitializationDelay, [this, onComplete = std::move(onComplete)] {
        initialized_ = true;
        if (onComplete) {
            onComplete();
        }
    });
}

void Ads::SetRequestConfiguration(RequestConfiguration configuration) {
    configuration_ = std::move(configuration);
}

AdSize Ads::CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) const {
    const Vector2 screen = screenSize();
    // The lower bound of one pixel avoids a division by zero. Example: a 2400x1080 screen gives
    // 0.533 units per pixel, so it is 1280x576 units; 576 * 15 / 100 is 86, within the limits,
    // while 720 units would give 108 and be held to 90.
    const float unitsPerPixel = kReferenceWidth / std::max(screen.x, 1.0f);
    const int screenWidth = static_cast<int>(screen.x * unitsPerPixel + 0.5f);
    const int screenHeight = static_cast<int>(screen.y * unitsPerPixel + 0.5f);
    AdSize size;
    // kFullWidth is -1 and must be tested before the minimum, which would otherwise return it as a
    // width.
    size.width = width == AdSize::kFullWidth ? screenWidth : std::min(width, screenWidth);
    // An anchored banner takes about a sixth of a landscape screen's height, within 50 to 90 units.
    size.height = std::clamp(screenHeight * 15 / 100, 50, 90);
    return size;
}

// ---------------------------------------------------------------- the house network

std::optional<LoadAdError> Ads::LoadFailure(std::string_view unitId, bool banner) const {
    // The first reason that applies wins: initialisation, then the unit id, then the mode. A
    // malformed id is therefore reported as code 2 even when the mode would fail the load anyway.
    if (!initialized_) {
        return LoadAdError{1, "The ads SDK is not initialised yet."};
    }
    // A managed path is good for banners only; a video load that uses one gets code 2.
    if (!AdsSettings::IsAppUnitId(unitId) && !(banner && AdsSettings::IsManagedUnitPath(unitId))) {
        return LoadAdError{2, "Invalid ad unit id '" + std::string(unitId) + "'."};
    }
    switch (mode_) {
    case HouseNetworkMode::NoFill:
        return LoadAdError{3, "No fill."};
    case HouseNetworkMode::FailBanner:
        if (banner) {
            return LoadAdError{4, "Network error."};
        }
        break;
    case HouseNetworkMode::FailVideo:
        if (!banner) {
            return LoadAdError{4, "Network error."};
        }
        break;
    case HouseNetworkMode::Fill:
    // Off can get here only when the mode was changed after initialisation had completed; loads
    // then fill.
    case HouseNetworkMode::Off:
        break;
    }
    return std::nullopt;
}

void Ads::Post(float delay, std::function<void()> call) {
    // The sequence number keeps callbacks with equal due times in the order they were posted.
    queue_.push_back(Callback{now_ + delay, nextSequence_++, std::move(call)});
}

void Ads::BeginFrame(World& world) {
    // The first world seen is kept for the screen size and for removing the overlay in the
    // destructor.
    if (world_ == nullptr) {
        world_ = &world;
    }
    now_ = world.time().unscaledTime + 1e-9;
    // The ads draw over every other overlay, also those added since the last frame.
    if (Renderer* renderer = world.Find<Renderer>()) {
        renderer->RemoveOverlay(overlay_.get());
        renderer->AddOverlay(overlay_.get());
    }
    DeliverDue();
    UpdateVideo(world);
}

void Ads::DeliverDue() {
    if (queue_.empty()) {
        return;
    }
    // Callbacks posted while these run wait for a later frame.
    for (std::size_t i = 0; i < queue_.size();) {
        // Due callbacks are moved out before one runs, because a callback may call Post and so
        // reallocate `queue_`. After an erase the index stays put, as the next entry has moved
        // into its place.
        if (queue_[i].dueAt <= now_) {
            delivering_.push_back(std::move(queue_[i]));
            queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Post order is not due order: a 0.6 s load posted at 0.0 is due after a 0.3 s load posted at
    // 0.2.
    std::sort(delivering_.begin(), delivering_.end(), [](const Callback& a, const Callback& b) {
        return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.sequence < b.sequence;
    });
    for (Callback& callback : delivering_) {
        callback.call();
    }
    delivering_.clear();
}

void Ads::Show(std::shared_ptr<RewardedAd> video) {
    // One video at a time: a second one is ignored and does not restart the countdown.
    if (showing_) {
        return;
    }
    showing_ = std::move(video);
    showingSince_ = now_;
    rewardEarned_ = false;
}

float Ads::videoSecondsLeft() const {
    if (!showing_ || rewardEarned_) {
        return 0.0f;
    }
    return std::max(0.0f, kVideoLength - static_cast<float>(now_ - showingSince_));
}

void Ads::UpdateVideo(World& world) {
    if (!showing_) {
        return;
    }
    // A video destroyed while on the screen just disappears; its closed event is not posted.
    if (showing_->isDestroyed()) {
        showing_.reset();
        return;
    }
    // The flag makes the reward post once, though this condition holds on each later frame until
    // the video closes.
    if (!rewardEarned_ && now_ - showingSince_ >= kVideoLength) {
        rewardEarned_ = true;
        std::shared_ptr<RewardedAd> video = showing_;
        // The captured pointer keeps the video alive until delivery. If the player closes it in
        // this same frame, both events have the same due time and the lower sequence number
        // delivers the reward first.
        Post(0.0f, [video] {
            if (!video->isDestroyed()) {
                video->OnUserEarnedReward.Raise(Reward{"continue", 1.0});
            }
        });
    }
    // The video owns the screen: no touch, key, controller button or request reaches the game or its
    // menus while it is up.
    if (Input* input = world.Find<Input>()) {
        const bool tapped = input->touchBegan();
        const Vector2 at = input->touchPosition();
        // Back (Escape, a phone's back key, a controller's B or Back) dismisses it as its close button does.
        const bool back = input->backRequested();
        input->CaptureTouch();
        input->TakeRequests();
        input->TakeKeys();
        // Closing before the reward is earned forfeits it, since an empty `showing_` ends this
        // method at its first check.
        if ((tapped && closeButtonOnScreen().Contains(at)) || back) {
            CloseVideo();
        }
    }
}

void Ads::Draw(World& world) {
    Renderer* renderer = world.Find<Renderer>();
    if (renderer == nullptr) {
        return;
    }
    Bounds banner;
    if (!BannerOnScreen(banner)) {
        renderer->SetBannerStrip(0.0f, 0.0f);
    } else if (banner.min().y <= 0.0f) {
        renderer->SetBannerStrip(banner.max().y, 0.0f);
    } else {
        // The strip runs from the banner's top edge to the screen's bottom: on a 720-pixel-high
        // screen a banner starting at 630 reserves 90.
        renderer->SetBannerStrip(0.0f, screenSize().y - banner.min().y);
    }
}

void Ads::CloseVideo() {
    if (!showing_) {
        return;
    }
    // The move empties `showing_` at once, so the screen is free before the closed event is
    // delivered and a second call does nothing.
    std::shared_ptr<RewardedAd> video = std::move(showing_);
    Post(0.0f, [video] {
        if (!video->isDestroyed()) {
            video->OnAdClosed.Raise();
        }
    });
}

// The button keeps its proportion to the screen's width: at 2560 pixels the scale is 2, so it
// spans x 2392 to 2520 and y 40 to 168.
Bounds Ads::closeButtonOnScreen() const {
    const Vector2 screen = screenSize();
    const float scale = screen.x / kReferenceWidth;
    const float size = 64.0f * scale;
    const float margin = 20.0f * scale;
    return Bounds::FromMinMax({screen.x - margin - size, margin}, {screen.x - margin, margin + size});
}

// ---------------------------------------------------------------- banners

void Ads::Register(BannerView& banner) {
    banners_.push_back(&banner);
}

void Ads::Unregister(BannerView& banner) {
    std::erase(banners_, &banner);
}

const BannerView* Ads::visibleBanner() const {
    // Searched from the newest back, so hiding or destroying the newest banner lets an older
    // visible one show again.
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
        if ((*it)->isVisible()) {
            return *it;
        }
    }
    return nullptr;
}

bool Ads::BannerOnScreen(Bounds& where) const {
    const BannerView* banner = visibleBanner();
    if (banner == nullptr) {
        return false;
    }
    // Banner sizes are in units of a 1280-wide screen; the banner spans its edge's middle.
    const Vector2 screen = screenSize();
    const float scale = screen.x / kReferenceWidth;
    const Vector2 size{static_cast<float>(banner->size().width) * scale,
                       static_cast<float>(banner->size().height) * scale};
    const float top = banner->position() == AdPosition::Bottom ? screen.y - size.y : 0.0f;
    const Vector2 topLeft{(screen.x - size.x) * 0.5f, top};
    where = Bounds::FromMinMax(topLeft, topLeft + size);
    return true;
}

Vector2 Ads::screenSize() const {
    if (world_ != nullptr) {
        if (const Renderer* renderer = world_->Find<Renderer>()) {
            return renderer->screenSize();
        }
    }
    // Used before the first frame or without a renderer, so that sizes can still be computed.
    return {1280.0f, 720.0f};
}

} // namespace engine
