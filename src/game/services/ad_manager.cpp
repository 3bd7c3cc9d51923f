/*
 * Runs the ads from start-up to replacement. OnCreate claims the static instance, loads the
 * settings and starts the SDK; RequestAds then asks for the banner and the video in separate
 * frames. A request destroys the previous ad, creates a new one, attaches the handlers and only
 * then loads, so that no early event is missed. The handlers steer later requests: a failed banner
 * changes the next unit, a failed video raises a flag for CheckAds, and a closed video is replaced
 * at once.
 */
#include "game/services/ad_manager.hpp"

#include "engine/ads/ads.hpp"
#include "engine/ads/ads_settings.hpp"
#include "engine/ads/banner_view.hpp"
#include "engine/ads/rewarded_ad.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace game {

// A copy (an object template's) carries no ads and no registration.
AdManager::AdManager(const AdManager& o) : BehaviourOf(o) {}

AdManager::~AdManager() {
    // Only the registered manager clears the pointer, so destroying a duplicate leaves the live
    // one in place. OnDestroy makes the same test, and whichever runs second finds nothing left to
    // clear.
    if (instance == this) {
        instance = nullptr;
    }
}

void AdManager::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

engine::Ads& AdManager::ads() const {
    return world().Get<engine::Ads>();
}

void AdManager::OnCreate() {
    // A duplicate leaves before loading settings, so it neither becomes persistent nor initialises
    // the SDK a second time.
    if (instance != nullptr) {
        return;
    }
    instance = this;
    world().MakePersistent(sceneObject());
    settings = engine::AdsSettings::Load();
    // The object is already registered and persistent at this point, so callers still find an
    // instance when the settings are missing.
    if (!settings) {
        // The error line names the file; without unit ids there are no ads this run.
        return;
    }
    bannerId = settings->bannerUnit;
    backupBannerId = settings->backupBannerUnit;

    // The callback captures this object, which must therefore live until the SDK answers;
    // persistence carries it across scene changes.
    ads().Initialize([this] {
        initialized = true;
        engine::Log::Info("Initialized.");
    });
    // Sent without waiting for the callback above. It dereferences the settings, so it must stay
    // behind the null check.
    SetRequestConfiguration();
}

void AdManager::SetRequestConfiguration() {
    engine::RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = true;
    configuration.maxAdContentRating = engine::MaxAdContentRating::PG;
    configuration.tagForUnderAgeOfConsent = true;
    configuration.testDeviceIds.assign(settings->testDevices.begin(), settings->testDevices.end());
    ads().SetRequestConfiguration(std::move(configuration));
}

engine::AdRequest AdManager::CreateAdRequest() const {
    return engine::AdRequest{};
}

engine::Routine AdManager::RequestAds() {
    // Raised before the first wait, so it already reads true while both requests are still to
    // come.
    adsrequested = true;
    co_await engine::NextFrame();
    engine::Log::Info("Request Banner");
    RequestBanner();
    co_await engine::NextFrame();
    engine::Log::Info("Request Video");
    RequestRewardBasedVideo();
}

void AdManager::RequestBanner() {
    // Lowered before loading, so that a failure of the new banner is not wiped out.
    bannerfailed = false;
    if (bannerView) {
        bannerView->Destroy();
    }
    const engine::AdSize size =
        ads().CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(engine::AdSize::kFullWidth);
    bannerView = engine::BannerView::Create(ads(), bannerId, size, engine::AdPosition::Bottom);
    bannerView->OnBannerAdLoaded.Add(this, &AdManager::HandleAdLoaded);
    bannerView->OnBannerAdLoadFailed.Add(this, &AdManager::HandleAdFailedToLoad);
    bannerView->LoadAd(CreateAdRequest());
}

void AdManager::RequestRewardBasedVideo() {
    if (rewardBasedVideo) {
        // The handlers come off before Destroy, so the outgoing ad can no longer reach this
        // object; a late close event would otherwise start yet another request.
        rewardBasedVideo->OnAdLoaded.Remove(this, &AdManager::HandleRewardBasedVideoLoaded);
        rewardBasedVideo->OnAdFailedToLoad.Remove(this, &AdManager::HandleRewardBasedVideoFailedToLoad);
        rewardBasedVideo->OnAdClosed.Remove(this, &AdManager::HandleRewardBasedVideoClosed);
        rewardBasedVideo->Destroy();
    }
    rewardBasedVideo =
        engine::RewardedAd::Create(ads(), settings ? settings->rewardedVideoUnit : std::string());
    rewardBasedVideo->OnAdLoaded.Add(this, &AdManager::HandleRewardBasedVideoLoaded);
    rewardBasedVideo->OnAdFailedToLoad.Add(this, &AdManager::HandleRewardBasedVideoFailedToLoad);
    rewardBasedVideo->OnAdClosed.Add(this, &AdManager::HandleRewardBasedVideoClosed);
    rewardBasedVideo->LoadAd(CreateAdRequest());
}

void AdManager::ShowBanner() {
    if (bannerView) {
        bannerView->Show();
    }
}

void AdManager::HideBanner() {
    if (bannerView) {
        bannerView->Hide();
    }
}

void AdManager::ShowRewardBasedVideo() {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
        rewardBasedVideo->Show();
    }
}

void AdManager::CheckAds() {
    bannerfailed = false;
    if (videofailed) {
        // Cleared before the request for the same reason as in RequestBanner: a failure reported
        // while loading must survive. The banner gets no new request here.
        videofailed = false;
        RequestRewardBasedVideo();
    }
}

// ---------------------------------------------------------------- the SDK's events

void AdManager::HandleAdLoaded() {
    engine::Log::Info("HandleAdLoaded event received");
}

void AdManager::HandleAdFailedToLoad(const engine::LoadAdError& error) {
    // Takes effect at the next RequestBanner, as nothing is reloaded here. With units A and B, the
    // first failure selects B and a second one assigns B again, so A does not return during this
    // run.
    bannerId = backupBannerId;
    bannerfailed = true;
    engine::Log::Info("HandleFailedToReceiveAd event received with message: " + error.message);
}

void AdManager::HandleRewardBasedVideoLoaded() {
    engine::Log::Info("HandleRewardBasedVideoLoaded event received");
}

void AdManager::HandleRewardBasedVideoFailedToLoad(const engine::LoadAdError& error) {
    engine::Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + error.message);
    // Only noted, not retried: an immediate request could repeat without end while loading keeps
    // failing.
    videofailed = true;
}

void AdManager::HandleRewardBasedVideoClosed() {
    engine::Log::Info("HandleRewardBasedVideoClosed event received");
    RequestRewardBasedVideo();
}

} // namespace game
