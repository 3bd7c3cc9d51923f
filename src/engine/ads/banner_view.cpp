/*
 * Keeps one banner's state and sends its loads through the queue in Ads. Create registers the
 * banner and the destructor takes it off again. Show, Hide and Destroy only set flags, which
 * isVisible combines whenever the overlay asks.
 */
#include "engine/ads/banner_view.hpp"

#include "engine/ads/ads.hpp"

namespace engine {

std::shared_ptr<BannerView> BannerView::Create(Ads& ads, std::string adUnitId, AdSize size,
                                               AdPosition position) {
    std::shared_ptr<BannerView> banner(new BannerView(ads, std::move(adUnitId), size, position));
    ads.Register(*banner);
    return banner;
}

BannerView::BannerView(Ads& ads, std::string adUnitId, AdSize size, AdPosition position)
    : ads_(&ads), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

BannerView::~BannerView() {
    if (ads_ != nullptr) {
        ads_->Unregister(*this);
    }
}

void BannerView::LoadAd(const AdRequest& /*request*/) {
    if (destroyed_ || ads_ == nullptr) {
        return;
    }
    // The outcome is settled now and only reported later: a load made before the initialisation
    // completes fails even if it completes during the delay.
    const std::optional<LoadAdError> failure = ads_->LoadFailure(adUnitId_, true);
    std::shared_ptr<BannerView> self = shared_from_this();
    ads_->Post(Ads::kBannerLoadDelay, [self, failure] {
        if (self->destroyed_) {
            return;
        }
        if (failure) {
            self->loaded_ = false;
            self->OnBannerAdLoadFailed.Raise(*failure);
            return;
        }
        self->loaded_ = true;
        // ads_ needs no check, because Ads drops its queued callbacks before it clears this
        // pointer.
        self->creative_ = self->ads_->NextCreative();
        self->OnBannerAdLoaded.Raise();
    });
}

void BannerView::Show() {
    hidden_ = false;
}

void BannerView::Hide() {
    hidden_ = true;
}

// The banner stays registered until its destructor runs; a load still queued finds the flag and
// raises nothing.
void BannerView::Destroy() {
    destroyed_ = true;
    loaded_ = false;
}

} // namespace engine
