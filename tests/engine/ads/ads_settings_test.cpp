/*
 * Checks how the ad settings XML is loaded and parsed: the file in the source tree must pass the
 * form checks, a broken text must give a single error line with its position, and an absent file
 * must give null and one logged error. The parse cases build their texts in memory, mostly through
 * one helper whose fixed layout decides the line numbers they expect. The two tests that load from
 * disk share the static content roots and recent log, so each sets the roots and clears the log
 * before loading, then empties the roots again.
 */
#include "engine/ads/ads_settings.hpp"

#include "engine/core/content.hpp"
#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include "scratch.hpp"

#include <fstream>
#include <string>

namespace engine {
namespace {

std::string Settings(const std::string& banner, const std::string& backup, const std::string& video,
                     const std::string& devices) {
    return "<ads>\n  <bannerUnit>" + banner + "</bannerUnit>\n  <backupBannerUnit>" + backup +
           "</backupBannerUnit>\n  <rewardedVideoUnit>" + video + "</rewardedVideoUnit>\n" + devices +
           "</ads>\n";
}

const std::string kBanner = "/61837204,22950418/SeasonsRunBottomBanner";
const std::string kBackup = "sr-house-pub-4417950226580613/8275463902";
const std::string kVideo = "sr-house-pub-4417950226580613/3190574628";
const std::string kDevice = "  <testDevice>9C3A4F0E2B7D4C1E8F6A5B3D2C1E0F9A</testDevice>\n";

TEST(AdsSettingsTest, TheShippedSettingsAreOfTheirForms) {
    Content::SetRoots({SEASONS_SOURCE_DIR "/content"});
    Log::SetEcho(false);
    Log::ClearRecent();
    const auto settings = AdsSettings::Load();
    // Reset before the assertion, which leaves the test at once on null and would otherwise keep
    // these roots for later tests.
    Content::SetRoots({});
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(AdsSettings::IsManagedUnitPath(settings->bannerUnit));
    EXPECT_TRUE(AdsSettings::IsAppUnitId(settings->backupBannerUnit));
    EXPECT_TRUE(AdsSettings::IsAppUnitId(settings->rewardedVideoUnit));
    for (const std::string& device : settings->testDevices) {
        EXPECT_TRUE(AdsSettings::IsTestDeviceId(device)) << device;
    }
    EXPECT_TRUE(Log::Recent().empty());
}

// Each broken file gives one line naming the file, the line and what is wrong.
TEST(AdsSettingsTest, EveryFaultIsNamedWithItsLine) {
    struct Case {
        std::string text;
        int line;
        std::string problem;
    };
    const std::string three = kDevice + kDevice + kDevice;
    // Something missing is reported at the root element's line, 1, as with two devices; a surplus
    // or malformed element is reported at its own line.
    const Case cases[] = {
        {"<ads><bannerUnit>", 1, ""},
        {"<settings/>", 1, "the document element must be <ads>"},
        {"<ads>\n  <bannerUnit>" + kBanner + "</bannerUnit>\n</ads>", 1, "<backupBannerUnit> is missing"},
        {Settings("61837204,22950418/Banner", kBackup, kVideo, three), 2, "is not of the form"},
        {Settings("/61837204;22950418/Banner", kBackup, kVideo, three), 2, "is not of the form"},
        {Settings(kBanner, "ca-app-pub-4417950226580613/8275463902", kVideo, three), 3, "is not of the form"},
        {Settings(kBanner, kBackup, "sr-house-pub-441795022658061/3190574628", three), 4,
         "is not of the form"},
        {Settings(kBanner, kBackup, kVideo, kDevice + kDevice), 1,
         "three <testDevice> elements are needed, found 2"},
        {Settings(kBanner, kBackup, kVideo, three + kDevice), 8, "more than three <testDevice> elements"},
        {Settings(kBanner, kBackup, kVideo,
                  kDevice + kDevice + "  <testDevice>9c3a4f0e2b7d4c1e8f6a5b3d2c1e0f9a</testDevice>\n"),
         7, "is not 32 uppercase hexadecimal digits"},
        // A value broken over lines is quoted with its line breaks written out: the error stays one line.
        {Settings(kBanner, kBackup, kVideo, kDevice + kDevice + "  <testDevice>5E8B\n\t2D7A</testDevice>\n"),
         7, "<testDevice> '5E8B\\n\\t2D7A' is not 32 uppercase hexadecimal digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(AdsSettings::Parse(c.text, "content/ads.xml", error));
        EXPECT_EQ(error.rfind("content/ads.xml:" + std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    std::string error;
    // Whitespace around a value is accepted: here a space before the banner unit and a newline
    // after it.
    EXPECT_TRUE(AdsSettings::Parse(Settings(" " + kBanner + "\n", kBackup, kVideo, three), "ads.xml", error))
        << error;
}

TEST(AdsSettingsTest, AMissingFileIsOneErrorLine) {
    const std::filesystem::path empty = test::ScratchDir();
    Content::SetRoots({empty});
    Log::SetEcho(false);
    Log::ClearRecent();
    EXPECT_EQ(AdsSettings::Load(), nullptr);
    Content::SetRoots({});
    // Must stop the test on a mismatch, as the next lines index the first entry.
    ASSERT_EQ(Log::Recent().size(), 1u);
    EXPECT_EQ(Log::Recent()[0].level, Log::Level::Error);
    EXPECT_NE(Log::Recent()[0].text.find("ads.xml"), std::string::npos);
}

} // namespace
} // namespace engine
