/*
 * Drives the ad manager against the house ad network in a world stepped by hand, and checks its
 * flags, its current ads and the exact log lines. Tests mostly start from Ready, ask for an ad,
 * then call Settle so the network can answer. The chosen network mode decides whether an answer is
 * a fill or a failure. Log and content roots are shared by the process, so the fixture clears the
 * log before each test and the roots after it.
 */
#include "game/services/ad_manager.hpp"

#include "engine/ads/ads.hpp"
#include "engine/ads/ads_settings.hpp"
#include "engine/ads/banner_view.hpp"
#include "engine/ads/rewarded_ad.hpp"
#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include "scratch.hpp"
#include "shipped_content.hpp"

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs a routine on an object of its own, as the scene controller runs RequestAds.
class RoutineHost : public engine::BehaviourOf<RoutineHost> {};

// Each test gets its own world and therefore its own ads service; only the log and the content
// roots carry over between tests.
class AdManagerTest : public ::testing::Test {
protected:
    // A failed fatal assertion here keeps the test body from running, so tests may use `settings`
    // without a null check.
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::ClearRecent();
        test::UseShippedContent();
        settings = engine::AdsSettings::Load();
        ASSERT_NE(settings, nullptr);
    }
    // One test points the roots at a scratch folder; clearing them keeps that from reaching the
    // next test.
    void TearDown() override { engine::Content::SetRoots({}); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
        }
    }
    engine::Ads& ads() { return world.Get<engine::Ads>(); }
    AdManager& Create() { return world.CreateObject("AdManager").AddBehaviour<AdManager>(); }
    // A registered, initialised ad manager.
    AdManager& Ready(engine::HouseNetworkMode mode = engine::HouseNetworkMode::Fill) {
        // Set before any request, so even the first load is answered in this mode.
        ads().SetMode(mode);
        AdManager& m = Create();
        // Initialisation is not finished when the manager is created: it completes during these
        // frames.
        Step(40);
        EXPECT_TRUE(m.initialized);
        // Drops the "Initialized." line, so that tests can compare the whole log with just what
        // they caused.
        engine::Log::ClearRecent();
        return m;
    }
    // Formatted lines carry their severity: an error starts with "error: ", while the plain
    // messages have no prefix.
    static std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        for (const engine::Log::Line& line : engine::Log::Recent()) {
            lines.push_back(engine::Log::Format(line));
        }
        return lines;
    }
    // Lets the loads that were asked for come back.
    void Settle() { Step(60); }

    std::shared_ptr<const engine::AdsSettings> settings;
    engine::World world;
};

TEST_F(AdManagerTest, TheFirstAdManagerInitialisesTheSdkOnceWithTheRequestConfiguration) {
    AdManager& first = Create();
    EXPECT_EQ(AdManager::instance, &first);
    EXPECT_TRUE(first.sceneObject().isPersistent());
    EXPECT_FALSE(first.initialized);
    // No frame has run yet, so the configuration must be in place as soon as the behaviour is
    // added, ahead of the finished initialisation.
    const engine::RequestConfiguration& c = ads().requestConfiguration();
    EXPECT_TRUE(c.tagForChildDirectedTreatment);
    EXPECT_TRUE(c.tagForUnderAgeOfConsent);
    EXPECT_EQ(c.maxAdContentRating, engine::MaxAdContentRating::PG);
    EXPECT_EQ(c.testDeviceIds,
              std::vector<std::string>(settings->testDevices.begin(), settings->testDevices.end()));
    Step(40);
    EXPECT_TRUE(first.initialized);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Initialized."});
}

TEST_F(AdManagerTest, ASecondAdManagerDoesNothing) {
    AdManager& first = Create();
    AdManager& second = Create();
    EXPECT_EQ(AdManager::instance, &first);
    EXPECT_EQ(ads().initializeCalls(), 1);
    // The second manager is not made persistent and its flag stays false, even after the first one
    // has finished.
    EXPECT_FALSE(second.sceneObject().isPersistent());
    Step(40);
    EXPECT_FALSE(second.initialized);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Initialized."});
}

TEST_F(AdManagerTest, WithoutSettingsTheGameRunsWithoutAds) {
    // The roots change after SetUp has loaded the shipped settings but before the manager is
    // created, so only the manager finds no file.
    engine::Content::SetRoots({test::ScratchDir()});
    AdManager& m = Create();
    // Three times the wait that Ready needs, so a late initialisation would show up too.
    Step(120);
    EXPECT_EQ(ads().initializeCalls(), 0);
    EXPECT_FALSE(m.initialized);
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; the rest of the message is left open.
    EXPECT_EQ(lines[0].rfind("error: Ad settings ads.xml not found", 0), 0u) << lines[0];
}

// Frame by frame: the flag at once, the banner one frame later, the video one frame after that.
TEST_F(AdManagerTest, RequestAdsAsksForTheBannerAndThenTheVideoAFrameApart) {
    AdManager& m = Ready();
    RoutineHost& host = world.CreateObject("Host").AddBehaviour<RoutineHost>();
    // Starting the routine runs it up to its first wait, so the flag is set before any step while
    // both ads are still null.
    const engine::RoutineHandle routine = host.StartRoutine(m.RequestAds());
    EXPECT_TRUE(m.adsrequested);
    EXPECT_EQ(m.banner(), nullptr);
    EXPECT_EQ(m.rewardBasedVideo, nullptr);
    Step();
    ASSERT_NE(m.banner(), nullptr);
    EXPECT_EQ(m.banner()->adUnitId(), settings->bannerUnit);
    EXPECT_EQ(m.banner()->position(), engine::AdPosition::Bottom);
    EXPECT_EQ(m.banner()->size(),
              ads().CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(engine::AdSize::kFullWidth));
    EXPECT_EQ(m.rewardBasedVideo, nullptr);
    EXPECT_TRUE(routine.IsRunning());
    Step();
    ASSERT_NE(m.rewardBasedVideo, nullptr);
    EXPECT_EQ(m.rewardBasedVideo->adUnitId(), settings->rewardedVideoUnit);
    EXPECT_FALSE(routine.IsRunning());
    // Both requests are out but neither has been answered, so the loaded events appear only after
    // Settle.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Request Banner", "Request Video"}));
    Settle();
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{"Request Banner", "Request Video", "HandleAdLoaded event received",
                                        "HandleRewardBasedVideoLoaded event received"}));
}

// The first failure moves the banner to its backup unit for good; the next request destroys the old
// banner and clears the flag.
TEST_F(AdManagerTest, AFailedBannerComesBackFromTheBackupUnitAndStaysThere) {
    AdManager& m = Ready(engine::HouseNetworkMode::FailBanner);
    m.RequestBanner();
    // Holding the pointer keeps the old banner readable after the manager has replaced it.
    const std::shared_ptr<const engine::BannerView> first = m.banner();
    EXPECT_EQ(first->adUnitId(), settings->bannerUnit);
    Settle();
    EXPECT_TRUE(m.bannerfailed);
    EXPECT_EQ(m.nextBannerUnit(), settings->backupBannerUnit);
    // There is no "Request Banner" line here: that one comes from the RequestAds routine, not from
    // a direct request.
    EXPECT_EQ(LogLines(), std::vector<std::string>{
                              "HandleFailedToReceiveAd event received with message: Network error."});

    m.RequestBanner();
    EXPECT_FALSE(m.bannerfailed);
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_EQ(m.banner()->adUnitId(), settings->backupBannerUnit);
    Settle();
    EXPECT_TRUE(m.bannerfailed);
    EXPECT_EQ(m.nextBannerUnit(), settings->backupBannerUnit);

    // A network that works again fills from the backup unit.
    ads().SetMode(engine::HouseNetworkMode::Fill);
    m.RequestBanner();
    Settle();
    EXPECT_FALSE(m.bannerfailed);
    EXPECT_EQ(m.banner()->adUnitId(), settings->backupBannerUnit);
    EXPECT_TRUE(m.banner()->isVisible());
}

// The closed video is replaced by a fresh request at once, whether or not it earned its reward.
TEST_F(AdManagerTest, AClosedVideoIsReplacedAtOnceWithOrWithoutTheReward) {
    AdManager& m = Ready();
    // Both passes use one manager, so the second starts with the replacement video left by the
    // first.
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        m.RequestRewardBasedVideo();
        Settle();
        const std::shared_ptr<engine::RewardedAd> shown = m.rewardBasedVideo;
        ASSERT_TRUE(shown->IsLoaded());
        int rewards = 0;
        // This counter hangs on the ad itself and so counts only the rewards of this showing.
        shown->OnUserEarnedReward.Add([&rewards](const engine::Reward&) { ++rewards; });
        m.ShowRewardBasedVideo();
        ASSERT_EQ(ads().showingVideo(), shown.get());
        // Six seconds is long enough to earn the reward; half a second is not.
        Step(watched ? 6 * 60 : 30);
        engine::Log::ClearRecent();
        ads().CloseVideo();
        // The close is handled during this step: the reward count, the log line and the new
        // request are all checked after it.
        Step();
        EXPECT_EQ(rewards, watched ? 1 : 0);
        EXPECT_EQ(LogLines(), std::vector<std::string>{"HandleRewardBasedVideoClosed event received"});
        ASSERT_NE(m.rewardBasedVideo, shown);
        EXPECT_TRUE(shown->isDestroyed());
        EXPECT_TRUE(m.rewardBasedVideo->isLoading());
    }
}

// `videofailed` stays set through later successful loads; only CheckAds clears it, and asks again.
TEST_F(AdManagerTest, AVideoFailureStaysFlaggedUntilCheckAds) {
    AdManager& m = Ready(engine::HouseNetworkMode::FailVideo);
    m.RequestRewardBasedVideo();
    Settle();
    EXPECT_TRUE(m.videofailed);
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{
                  "HandleRewardBasedVideoFailedToLoad event received with message: Network error."});

    ads().SetMode(engine::HouseNetworkMode::Fill);
    m.RequestRewardBasedVideo();
    Settle();
    EXPECT_TRUE(m.rewardBasedVideo->IsLoaded());
    EXPECT_TRUE(m.videofailed);

    const std::shared_ptr<engine::RewardedAd> before = m.rewardBasedVideo;
    // Set by hand, so that a single CheckAds call has both failures to clear.
    m.bannerfailed = true;
    m.CheckAds();
    EXPECT_FALSE(m.videofailed);
    EXPECT_FALSE(m.bannerfailed);
    // `before` still owns the old ad, so a new one cannot reuse its address and the comparison is
    // reliable.
    EXPECT_NE(m.rewardBasedVideo, before);

    // With nothing failed CheckAds asks for nothing.
    const std::shared_ptr<engine::RewardedAd> after = m.rewardBasedVideo;
    m.CheckAds();
    EXPECT_EQ(m.rewardBasedVideo, after);
}

TEST_F(AdManagerTest, NoVideoOrALoadingOneIsNotShown) {
    AdManager& m = Ready();
    m.ShowRewardBasedVideo();
    EXPECT_EQ(ads().showingVideo(), nullptr);
    m.RequestRewardBasedVideo();
    // The request has only just gone out, so this call meets a video that is still loading.
    m.ShowRewardBasedVideo();
    Step();
    EXPECT_EQ(ads().showingVideo(), nullptr);
    Settle();
    m.ShowRewardBasedVideo();
    EXPECT_EQ(ads().showingVideo(), m.rewardBasedVideo.get());
}

TEST_F(AdManagerTest, ShowAndHideBannerBeforeAnyRequestDoNothing) {
    AdManager& m = Ready();
    // With no banner yet, neither call may fail or create one.
    m.ShowBanner();
    m.HideBanner();
    Step();
    EXPECT_EQ(m.banner(), nullptr);
    EXPECT_EQ(ads().visibleBanner(), nullptr);
    m.RequestBanner();
    Settle();
    m.HideBanner();
    EXPECT_EQ(ads().visibleBanner(), nullptr);
    // Hiding keeps the banner: it comes back without another request or wait.
    m.ShowBanner();
    EXPECT_EQ(ads().visibleBanner(), m.banner().get());
}

} // namespace
} // namespace game
