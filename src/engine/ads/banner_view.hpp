#pragma once
// A banner view of the ads SDK: one ad unit at one edge of the screen. Loading raises, queued, either
// its loaded or its failed-to-load event. A loaded banner shows at once unless it was hidden; a
// destroyed one shows nothing and raises no further event.
//
// Made with Create and kept by shared pointer, so that a handler may destroy and drop the banner that
// is raising its event.

#include "engine/ads/ad_types.hpp"
#include "engine/core/event.hpp"

#include <memory>
#include <string>

namespace engine {

class Ads;

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(Ads& ads, std::string adUnitId, AdSize size,
                                              AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;
    ~BannerView();

    Event<> OnBannerAdLoaded;
    Event<const LoadAdError&> OnBannerAdLoadFailed;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool isLoaded() const { return loaded_; }
    bool isDestroyed() const { return destroyed_; }
    // Drawn: loaded, not hidden and not destroyed.
    bool isVisible() const { return loaded_ && !hidden_ && !destroyed_; }
    // Which house picture it shows (changes with each fill).
    int creative() const { return creative_; }

private:
    friend class Ads;
    BannerView(Ads& ads, std::string adUnitId, AdSize size, AdPosition position);

    Ads* ads_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    int creative_ = 0;
};

} // namespace engine
