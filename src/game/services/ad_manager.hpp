#pragma once
// The game's one link to the ads SDK. It initialises the SDK once per run with the request
// configuration (child-directed, under the age of consent, rated PG at most, three test devices) and
// keeps two ads alive: a banner at the bottom of the screen and one rewarded video for the game-over
// menu's continue. Failures are logged and kept in flags that the scene controller acts on at the next
// scene load; the banner moves to its backup unit after its first failure.
//
// It sits on a persistent object of the splash scene and registers itself as the one `instance`; a
// second ad manager does nothing. The unit ids and test devices come from the content file ads.xml;
// without valid settings (one error line) the game runs without ads: the SDK is never initialised.

#include "engine/ads/ad_types.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"

#include <memory>
#include <string>

namespace engine {
class Ads;
class BannerView;
class RewardedAd;
struct AdsSettings;
} // namespace engine

namespace game {

class AdManager : public engine::BehaviourOf<AdManager> {
public:
    // The registered ad manager; null until the first one is created.
    static inline AdManager* instance = nullptr;
    // Set when the SDK reports its initialisation complete; never cleared.
    bool initialized = false;
    // Set when the first set of ad requests starts; never cleared.
    bool adsrequested = false;
    // The current rewarded video; replaced by each RequestRewardBasedVideo.
    std::shared_ptr<engine::RewardedAd> rewardBasedVideo;
    // The last banner load failed.
    bool bannerfailed = false;
    // A rewarded-video load failed; cleared only by CheckAds.
    bool videofailed = false;

    AdManager() = default;
    AdManager(const AdManager& o);
    ~AdManager() override;

    void OnCreate() override;
    void OnDestroy() override;

    // The first set of requests, for the caller to start and wait on: the banner one frame after it
    // starts, the video one frame later.
    engine::Routine RequestAds();
    // A new banner at the bottom edge from the current banner unit, replacing the old one.
    void RequestBanner();
    // A new rewarded video, replacing the old one.
    void RequestRewardBasedVideo();
    // Show or hide the current banner; nothing without one.
    void ShowBanner();
    void HideBanner();
    // Shows the current rewarded video if it is loaded.
    void ShowRewardBasedVideo();
    // Clears `bannerfailed`; after a video failure clears `videofailed` and requests a fresh video.
    void CheckAds();

    // Handlers of the SDK's events.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const engine::LoadAdError& error);
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const engine::LoadAdError& error);
    void HandleRewardBasedVideoClosed();

    // The current banner (null before the first request), and the unit the next banner request uses.
    std::shared_ptr<const engine::BannerView> banner() const { return bannerView; }
    const std::string& nextBannerUnit() const { return bannerId; }

private:
    engine::AdRequest CreateAdRequest() const;
    engine::Ads& ads() const;
    void SetRequestConfiguration();

    std::shared_ptr<engine::BannerView> bannerView;
    std::string bannerId;
    std::string backupBannerId;
    std::shared_ptr<const engine::AdsSettings> settings;
};

} // namespace game
