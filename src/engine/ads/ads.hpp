#pragma once
// The ads SDK: initialisation, the request configuration, adaptive banner sizes and the house network
// behind banner views (BannerView) and rewarded videos (RewardedAd).
//
// The house network shows our own promotional pictures and never goes over the network. Loads and the
// initialisation complete after a short delay of unscaled game time (so a paused game still gets its
// ads), and every SDK callback is queued and delivered at the start of a frame, before any hook runs:
// never from inside the call that caused it. Its mode tries the game's recovery: every load fills, the
// banner's or the video's loads fail, every load fails, or the SDK never finishes initialising.
//
// Drawing (an overlay over the user interface): the visible banner as a strip across the bottom edge,
// marked as a test ad; a rewarded video that is shown covers the whole screen with a countdown and a
// close button (Escape, a phone's back key or a controller's B or Back close it too), and takes every
// touch, key, controller button and request while it is up.
// Watched to the end it earns its reward; closed early it earns nothing. Either way closing raises its
// closed event.

#include "engine/ads/ad_types.hpp"
#include "engine/core/math.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/render/renderer.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BannerView;
class HouseAdOverlay;
class RewardedAd;

enum class HouseNetworkMode : std::uint8_t {
    Fill,       // every load fills
    FailBanner, // banner loads fail, videos fill
    FailVideo,  // video loads fail, banners fill
    NoFill,     // every load fails
    Off,        // the SDK never finishes initialising
};
// "fill", "fail-banner", "fail-video", "no-fill", "off".
std::optional<HouseNetworkMode> ParseHouseNetworkMode(std::string_view text);
const char* ToString(HouseNetworkMode mode);

class Ads : public Subsystem {
public:
    static constexpr float kInitializationDelay = 0.5f;
    static constexpr float kBannerLoadDelay = 0.3f;
    static constexpr float kVideoLoadDelay = 0.6f;
    // How long a rewarded video plays before its reward is earned.
    static constexpr float kVideoLength = 5.0f;

    Ads();
    ~Ads() override;

    // After input, before the user interface takes its taps: a video on the screen takes them first.
    int Order() const override { return -95; }
    void BeginFrame(World& world) override;
    // Before the render subsystem draws: the strip the visible banner covers is kept free of the view of
    // a camera that asks for it.
    void Draw(World& world) override;

    void SetMode(HouseNetworkMode mode) { mode_ = mode; }
    HouseNetworkMode mode() const { return mode_; }

    // --- The SDK's entry points ---
    // Starts the initialisation; `onComplete` runs once, queued, when it is complete.
    void Initialize(std::function<void()> onComplete);
    bool isInitialized() const { return initialized_; }
    // How often Initialize was called (tests check for a second initialisation).
    int initializeCalls() const { return initializeCalls_; }
    void SetRequestConfiguration(RequestConfiguration configuration);
    const RequestConfiguration& requestConfiguration() const { return configuration_; }
    // The anchored adaptive banner size for the current (landscape) orientation at `width` units
    // (AdSize::kFullWidth: the screen's width).
    AdSize CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) const;

    // --- What the house network shows ---
    // The banner drawn at the bottom edge (the newest visible one), or null.
    const BannerView* visibleBanner() const;
    // Where the visible banner lies on the screen, in pixels from the top-left; false when none shows.
    bool BannerOnScreen(Bounds& where) const;
    // The rewarded video on the screen, or null.
    const RewardedAd* showingVideo() const { return showing_.get(); }
    // Seconds left until the video on the screen earns its reward (0 once earned).
    float videoSecondsLeft() const;
    // Where the video's close button is on the screen, in pixels from the top-left.
    Bounds closeButtonOnScreen() const;
    // Closes the video on the screen, as its close button does.
    void CloseVideo();

private:
    friend class BannerView;
    friend class RewardedAd;
    friend class HouseAdOverlay;

    struct Callback {
        double dueAt;
        std::uint64_t sequence;
        std::function<void()> call;
    };
    // Queues `call` to run at the first frame start at or after `delay` seconds from now.
    void Post(float delay, std::function<void()> call);
    void DeliverDue();
    void UpdateVideo(World& world);
    // Why a load of `unitId` fails now, or none when it fills.
    std::optional<LoadAdError> LoadFailure(std::string_view unitId, bool banner) const;
    void Register(BannerView& banner);
    void Unregister(BannerView& banner);
    void Show(std::shared_ptr<RewardedAd> video);
    // The house pictures take turns, fill by fill.
    int NextCreative() { return nextCreative_++; }
    Vector2 screenSize() const;

    HouseNetworkMode mode_ = HouseNetworkMode::Fill;
    bool initialized_ = false;
    int initializeCalls_ = 0;
    RequestConfiguration configuration_;
    double now_ = 0.0;
    std::uint64_t nextSequence_ = 0;
    int nextCreative_ = 0;
    std::vector<Callback> queue_;
    std::vector<Callback> delivering_;
    std::vector<BannerView*> banners_; // in creation order
    std::shared_ptr<RewardedAd> showing_;
    double showingSince_ = 0.0;
    bool rewardEarned_ = false;
    World* world_ = nullptr;
    std::unique_ptr<HouseAdOverlay> overlay_;
};

} // namespace engine
