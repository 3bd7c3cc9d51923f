#pragma once
// A rewarded video of the ads SDK: one ad unit, loaded once and shown once. Loading raises, queued,
// either its loaded or its failed-to-load event; once shown it is no longer loaded, and it raises its
// user-earned-reward event when it has been watched to the end and its closed event when the player
// dismisses it. A destroyed one raises no further event.
//
// Made with Create and kept by shared pointer, so that a handler may destroy and drop the video that is
// raising its event.

#include "engine/ads/ad_types.hpp"
#include "engine/core/event.hpp"

#include <memory>
#include <string>

namespace engine {

class Ads;

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    static std::shared_ptr<RewardedAd> Create(Ads& ads, std::string adUnitId);
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    Event<> OnAdLoaded;
    Event<const LoadAdError&> OnAdFailedToLoad;
    Event<> OnAdClosed;
    Event<const Reward&> OnUserEarnedReward;

    void LoadAd(const AdRequest& request);
    // True once a video is ready to show, until it is shown.
    bool IsLoaded() const { return loaded_ && !destroyed_; }
    // Puts the video on the screen; nothing happens unless it is loaded.
    void Show();
    void Destroy();

    const std::string& adUnitId() const { return adUnitId_; }
    bool isDestroyed() const { return destroyed_; }
    bool isLoading() const { return loading_; }
    int creative() const { return creative_; }

private:
    friend class Ads;
    RewardedAd(Ads& ads, std::string adUnitId);

    Ads* ads_;
    std::string adUnitId_;
    bool loading_ = false;
    bool loaded_ = false;
    bool destroyed_ = false;
    int creative_ = 0;
};

} // namespace engine
