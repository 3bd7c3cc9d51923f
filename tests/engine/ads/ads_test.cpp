// The ads SDK stand-in: queued callbacks, the house network's modes, banners and the rewarded video's
// overlay.

#include "engine/ads/ads.hpp"

#include "engine/ads/banner_view.hpp"
#include "engine/ads/rewarded_ad.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/renderer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr const char* kBannerUnit = "/61837204,22950418/SeasonsRunBottomBanner";
constexpr const char* kAppUnit = "sr-house-pub-4417950226580613/3190574628";

// Every test gets its own World, and with it its own Ads, Input and Renderer, so neither the
// network mode nor queued callbacks carry over. The load helpers hand their handlers a reference
// to the test's event list, so that list must outlive every step in which a callback can still
// run.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The expected banner numbers build on this size: a full-width banner comes to 1280 by 90,
        // with its top edge at 720 - 90 = 630.
        world.Get<Renderer>().SetScreenSize({1280.0f, 720.0f});
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Step(1.0f / 60.0f);
        }
    }
    // Initialises the SDK and steps until it reports completion.
    void Initialize() {
        ads().Initialize(nullptr);
        // 40 frames are about 0.67 s, which has to stay longer than Ads::kInitializationDelay.
        // ASSERT_TRUE returns from this helper only, so after a failed start the calling test
        // still runs on.
        Step(40);
        ASSERT_TRUE(ads().isInitialized());
    }
    Ads& ads() { return world.Get<Ads>(); }

    // Returns while the load is still pending: the caller has to step the world before an outcome
    // appears in events. The handlers are added before LoadAd, so no outcome can be missed.
    std::shared_ptr<BannerView> LoadBanner(const std::string& unit, std::vector<std::string>& events) {
        auto banner = BannerView::Create(
            ads(), unit, ads().CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::kFullWidth),
            AdPosition::Bottom);
        banner->OnBannerAdLoaded.Add([&events] { events.push_back("banner loaded"); });
        banner->OnBannerAdLoadFailed.Add(
            [&events](const LoadAdError& e) { events.push_back("banner failed: " + e.message); });
        banner->LoadAd({});
        return banner;
    }
    std::shared_ptr<RewardedAd> LoadVideo(std::vector<std::string>& events) {
        auto video = RewardedAd::Create(ads(), kAppUnit);
        video->OnAdLoaded.Add([&events] { events.push_back("video loaded"); });
        video->OnAdFailedToLoad.Add(
            [&events](const LoadAdError& e) { events.push_back("video failed: " + e.message); });
        video->OnAdClosed.Add([&events] { events.push_back("video closed"); });
        // The reward gets its own entry, so a test can check its order against "video closed".
        video->OnUserEarnedReward.Add([&events](const Reward&) { events.push_back("reward"); });
        video->LoadAd({});
        return video;
    }
    // A tap (down this frame, up the next) at a screen point.
    void Tap(Vector2 at) {
        world.Get<Input>().QueuePress(at);
        Step();
        world.Get<Input>().QueueRelease(at);
        Step();
    }

    World world;
};

// The completion callback runs once, at a frame start after the delay: never inside Initialize.
TEST_F(AdsTest, InitialisationCompletesQueuedAfterItsDelay) {
    int calls = 0;
    ads().Initialize([&calls] { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ads().isInitialized());
    // The cast drops any fraction of a frame. Stepping due - 1 frames stays short of the delay,
    // and the two further frames end at due + 1, which leaves one frame of slack for rounding in
    // the summed frame times.
    const int due = static_cast<int>(Ads::kInitializationDelay * 60.0f);
    Step(due - 1);
    EXPECT_EQ(calls, 0);
    Step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ads().isInitialized());
    // Another second of frames shows that the completion callback is not raised again.
    Step(60);
    EXPECT_EQ(calls, 1);
}

// Every mode, what a banner load and a video load come to; "off" never initialises.
TEST_F(AdsTest, EachModeFillsOrFailsItsLoads) {
    // The order of events matters: entry 0 is the banner's outcome and entry 1 the video's, as the
    // banner is requested first. The checks on isVisible and IsLoaded are derived from the same
    // two entries. With FailBanner, entry 0 is not "banner loaded", so the banner must be
    // invisible, while entry 1 still expects a loaded video.
    struct Case {
        HouseNetworkMode mode;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {HouseNetworkMode::Fill, {"banner loaded", "video loaded"}},
        {HouseNetworkMode::FailBanner, {"banner failed: Network error.", "video loaded"}},
        {HouseNetworkMode::FailVideo, {"banner loaded", "video failed: Network error."}},
        {HouseNetworkMode::NoFill, {"banner failed: No fill.", "video failed: No fill."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.mode));
        // A new world for each mode, so the SDK starts uninitialised and the mode is set before
        // Initialize.
        World fresh;
        Ads& sdk = fresh.Get<Ads>();
        sdk.SetMode(c.mode);
        sdk.Initialize(nullptr);
        for (int i = 0; i < 40; ++i) {
            fresh.Step(1.0f / 60.0f);
        }
        ASSERT_TRUE(sdk.isInitialized());
        std::vector<std::string> events;
        auto banner = BannerView::Create(sdk, kBannerUnit, {1280, 90}, AdPosition::Bottom);
        banner->OnBannerAdLoaded.Add([&events] { events.push_back("banner loaded"); });
        banner->OnBannerAdLoadFailed.Add(
            [&events](const LoadAdError& e) { events.push_back("banner failed: " + e.message); });
        banner->LoadAd({});
        auto video = RewardedAd::Create(sdk, kAppUnit);
        video->OnAdLoaded.Add([&events] { events.push_back("video loaded"); });
        video->OnAdFailedToLoad.Add(
            [&events](const LoadAdError& e) { events.push_back("video failed: " + e.message); });
        video->LoadAd({});
        EXPECT_TRUE(events.empty()) << "a callback ran inside LoadAd";
        // One second of frames is the time allowed for both outcomes to arrive.
        for (int i = 0; i < 60; ++i) {
            fresh.Step(1.0f / 60.0f);
        }
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(banner->isVisible(), c.events[0] == "banner loaded");
        EXPECT_EQ(video->IsLoaded(), c.events[1] == "video loaded");
    }
    World off;
    // 600 frames are ten seconds, far beyond the 40 frames in which the other modes have to
    // finish.
    off.Get<Ads>().SetMode(HouseNetworkMode::Off);
    bool completed = false;
    off.Get<Ads>().Initialize([&completed] { completed = true; });
    for (int i = 0; i < 600; ++i) {
        off.Step(1.0f / 60.0f);
    }
    EXPECT_FALSE(completed);
}

TEST_F(AdsTest, LoadsFailBeforeInitialisationAndForUnitsOfNoKnownForm) {
    std::vector<std::string> events;
    // The unit is one that loads in other tests, so the missing initialisation is the only reason
    // to fail. The failure still arrives as an event during the steps. rfind with position 0 tests
    // for a prefix, which leaves the wording of the message open.
    auto early = LoadBanner(kBannerUnit, events);
    Step(60);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].rfind("banner failed: ", 0), 0u) << events[0];

    Initialize();
    // The early banner still writes to this list. The exact comparison below therefore also shows
    // that initialising the SDK does not make it retry or report again.
    events.clear();
    auto wrong = LoadBanner("ca-app-pub-0000000000000000/0000000000", events);
    Step(60);
    EXPECT_EQ(events, std::vector<std::string>{
                          "banner failed: Invalid ad unit id 'ca-app-pub-0000000000000000/0000000000'."});
}

TEST_F(AdsTest, ADestroyedBannerRaisesNothingAndShowsNothing) {
    Initialize();
    std::vector<std::string> events;
    auto banner = LoadBanner(kBannerUnit, events);
    // Destroyed while the load is pending. The test keeps its shared pointer, so the silence has
    // to come from Destroy and not from the object going away.
    banner->Destroy();
    Step(60);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ads().visibleBanner(), nullptr);
}

TEST_F(AdsTest, ABannerShowsOnceLoadedUntilHidden) {
    Initialize();
    std::vector<std::string> events;
    auto banner = LoadBanner(kBannerUnit, events);
    EXPECT_EQ(ads().visibleBanner(), nullptr);
    Step(60);
    EXPECT_EQ(ads().visibleBanner(), banner.get());
    // Hide and Show take effect at once, with no step between the call and the check. Hiding keeps
    // the loaded ad, since Show brings the banner back without another LoadAd.
    banner->Hide();
    EXPECT_EQ(ads().visibleBanner(), nullptr);
    banner->Show();
    EXPECT_EQ(ads().visibleBanner(), banner.get());
}

// The banner is a strip across the whole bottom edge, over everything else, with its "Test Ad" badge.
TEST_F(AdsTest, TheBannerIsDrawnAlongTheBottomEdgeMarkedAsATestAd) {
    Initialize();
    std::vector<std::string> events;
    auto banner = LoadBanner(kBannerUnit, events);
    Step(60);
    const DrawList& list = world.Get<Renderer>().drawList();
    ASSERT_FALSE(list.screen.empty());
    // Corner 0 is the top left and corner 2 the bottom right, with y growing downwards. For a
    // height of 90 the strip runs from y = 630 to y = 720.
    const DrawItem& strip = list.screen.front();
    EXPECT_FLOAT_EQ(strip.corners[0].x, 0.0f);
    EXPECT_FLOAT_EQ(strip.corners[2].x, 1280.0f);
    EXPECT_FLOAT_EQ(strip.corners[2].y, 720.0f);
    EXPECT_FLOAT_EQ(strip.corners[0].y, 720.0f - static_cast<float>(banner->size().height));
    bool marked = false;
    for (const DrawItem& item : list.screen) {
        // The kind is tested first, so text is only followed on text items. The last condition
        // accepts the badge only if its top lies at or below the strip's top edge.
        marked = marked || (item.kind == DrawItem::Kind::Text && item.text->text() == "Test Ad" &&
                            item.corners[0].y >= strip.corners[0].y);
    }
    EXPECT_TRUE(marked);
}

TEST_F(AdsTest, TheAdaptiveBannerSizeSpansTheScreenWidth) {
    EXPECT_EQ(ads().CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::kFullWidth),
              (AdSize{1280, 90}));
    // Twice the pixels in both directions still gives 1280 by 90, so sizes are in units and here
    // one unit covers two pixels. A game that treated them as pixels would reserve only half the
    // strip.
    world.Get<Renderer>().SetScreenSize({2560.0f, 1440.0f});
    // The same in units on a sharper screen of the same shape.
    EXPECT_EQ(ads().CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::kFullWidth),
              (AdSize{1280, 90}));
    // An explicit width is kept as given, and the height stays 90 instead of shrinking in
    // proportion.
    EXPECT_EQ(ads().CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(468), (AdSize{468, 90}));
}

TEST_F(AdsTest, AVideoShowsOnlyOnceLoadedAndOnlyOnce) {
    Initialize();
    std::vector<std::string> events;
    auto video = LoadVideo(events);
    // A Show that comes too early is dropped, not remembered: after the load the video is still
    // waiting and needs a second Show.
    video->Show();
    EXPECT_EQ(ads().showingVideo(), nullptr) << "shown while loading";
    Step(60);
    ASSERT_TRUE(video->IsLoaded());
    video->Show();
    EXPECT_EQ(ads().showingVideo(), video.get());
    // Showing uses up the loaded ad, so IsLoaded turns false while the video is still on screen.
    EXPECT_FALSE(video->IsLoaded());
}

// Closed before the countdown ends: closed, no reward. Watched to the end: the reward, then closed when
// the player closes it. The close button is where the SDK says it is, and the game sees none of the taps.
TEST_F(AdsTest, OnlyAVideoWatchedToTheEndEarnsItsReward) {
    for (const bool watchToTheEnd : {false, true}) {
        SCOPED_TRACE(watchToTheEnd ? "watched" : "closed early");
        World fresh;
        fresh.Get<Renderer>().SetScreenSize({1280.0f, 720.0f});
        Ads& sdk = fresh.Get<Ads>();
        Input& input = fresh.Get<Input>();
        sdk.Initialize(nullptr);
        auto step = [&fresh](int frames) {
            for (int i = 0; i < frames; ++i) {
                fresh.Step(1.0f / 60.0f);
            }
        };
        step(40);
        std::vector<std::string> events;
        auto video = RewardedAd::Create(sdk, kAppUnit);
        video->OnAdClosed.Add([&events] { events.push_back("video closed"); });
        video->OnUserEarnedReward.Add([&events](const Reward&) { events.push_back("reward"); });
        video->LoadAd({});
        step(60);
        video->Show();
        // The full run adds two frames to the truncated video length, so that rounding cannot
        // leave the countdown just short. The other run stops after 60 frames, one second, which
        // has to be less than kVideoLength.
        step(watchToTheEnd ? static_cast<int>(Ads::kVideoLength * 60.0f) + 2 : 60);
        // The reward arrives while the video is still on screen, before the player closes it.
        EXPECT_EQ(events.size(), watchToTheEnd ? 1u : 0u);

        // A tap elsewhere does nothing and does not reach the game.
        input.QueuePress({400.0f, 400.0f});
        step(1);
        EXPECT_FALSE(input.touchBegan());
        input.QueueRelease({400.0f, 400.0f});
        step(1);
        EXPECT_NE(sdk.showingVideo(), nullptr);

        // The position is asked of the SDK, so the test holds for any layout of the overlay.
        const Vector2 close = sdk.closeButtonOnScreen().center;
        input.QueuePress(close);
        step(1);
        EXPECT_FALSE(input.touchBegan());
        // The press alone closes the video, without waiting for the release.
        EXPECT_EQ(sdk.showingVideo(), nullptr);
        input.QueueRelease(close);
        step(1);
        // The closed event must have arrived by the end of the release frame, and after the
        // reward. A game that decides on closing can therefore rely on having seen the reward.
        const std::vector<std::string> expected = watchToTheEnd
                                                      ? std::vector<std::string>{"reward", "video closed"}
                                                      : std::vector<std::string>{"video closed"};
        EXPECT_EQ(events, expected);
    }
}

// A handler may destroy and drop the video whose event it is handling (the game replaces a closed video
// at once); the event then finishes safely and the old video raises nothing more.
TEST_F(AdsTest, AHandlerMayDropTheVideoRaisingItsEvent) {
    Initialize();
    std::shared_ptr<RewardedAd> video = RewardedAd::Create(ads(), kAppUnit);
    int closedCalls = 0;
    // Captures the variable by reference, so the assignment drops the test's own pointer to the
    // video while its event is still being raised. A captured copy of the pointer would instead
    // make the video own itself through its handler.
    video->OnAdClosed.Add([&] {
        ++closedCalls;
        video->Destroy();
        video = RewardedAd::Create(ads(), kAppUnit);
    });
    // Runs after the handler that dropped the video, so a count of 2 shows that the event went on
    // through its remaining handlers. The replacement has no handlers and cannot add to the count.
    video->OnAdClosed.Add([&closedCalls] { ++closedCalls; });
    video->LoadAd({});
    Step(60);
    video->Show();
    ads().CloseVideo();
    Step(2);
    EXPECT_EQ(closedCalls, 2);
    // By now the variable names the replacement, which the Destroy call on the old video must not
    // have touched.
    EXPECT_FALSE(video->isDestroyed());
}

TEST(HouseNetworkModeTest, NamesRoundTripAndUnknownNamesAreRefused) {
    for (const char* name : {"fill", "fail-banner", "fail-video", "no-fill", "off"}) {
        const auto mode = ParseHouseNetworkMode(name);
        ASSERT_TRUE(mode) << name;
        EXPECT_STREQ(ToString(*mode), name);
    }
    // Matching is exact: "Fill" differs only in case, and "fail" is merely the start of two valid
    // names.
    for (const char* bad : {"", "Fill", "none", "fail"}) {
        EXPECT_FALSE(ParseHouseNetworkMode(bad)) << bad;
    }
}

} // namespace
} // namespace engine
