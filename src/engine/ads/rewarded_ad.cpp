/*
 * Carries one rewarded video from load to show to destroy through three flags, which a queued load
 * result reads again when it arrives.
 */
#include "engine/ads/rewarded_ad.hpp"

#include "engine/ads/ads.hpp"

namespace engine {

std::shared_ptr<RewardedAd> RewardedAd::Create(Ads& ads, std::string adUnitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(ads, std::move(adUnitId)));
}

RewardedAd::RewardedAd(Ads& ads, std::string adUnitId) : ads_(&ads), adUnitId_(std::move(adUnitId)) {}

void RewardedAd::LoadAd(const AdRequest& /*request*/) {
    if (destroyed_ || loading_ || loaded_) {
        return;
    }
    loading_ = true;
    const std::optional<LoadAdError> failure = ads_->LoadFailure(adUnitId_, false);
    // Held by the queued call, so the video stays alive even if its owner drops it before the
    // delay has passed.
    std::shared_ptr<RewardedAd> self = shared_from_this();
    ads_->Post(Ads::kVideoLoadDelay, [self, failure] {
        self->loading_ = false;
        if (self->destroyed_) {
            return;
        }
        if (failure) {
            self->OnAdFailedToLoad.Raise(*failure);
            return;
        }
        self->loaded_ = true;
        self->creative_ = self->ads_->NextCreative();
        self->OnAdLoaded.Raise();
    });
}

void RewardedAd::Show() {
    if (!IsLoaded()) {
        return;
    }
    // Cleared before the handover, so a second Show does nothing until another load succeeds.
    loaded_ = false;
    ads_->Show(shared_from_this());
}

void RewardedAd::Destroy() {
    destroyed_ = true;
    loaded_ = false;
}

} // namespace engine
