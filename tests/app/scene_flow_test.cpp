// The game's start as a player sees it: splash, then the main menu with the first ads; the house
// network's failure modes; a bad --ads value.

#include "program.hpp"

#include "engine/analytics/analytics.hpp"
#include "engine/core/content.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test::RunProgram;

constexpr const char* kBackupUnit = "sr-house-pub-4417950226580613/8275463902";

struct GameRun {
    int exitCode = -1;
    std::string report;
    std::string err;
};

GameRun RunGame(const fs::path& dir, std::vector<std::string> args) {
    const fs::path report = dir / "r.json";
    args.insert(args.end(),
                {"--headless", "--report", report.string(), "--data-dir", (dir / "data").string()});
    const auto r = RunProgram(args);
    return {r.exitCode, engine::Content::ReadFile(report).value_or(""), r.err};
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(SceneFlowTest, AFreshStartGoesFromTheSplashToTheMainMenuWithItsAds) {
    const fs::path dir = test::FreshDir("flow");
    const GameRun run = RunGame(dir, {"--quit-after", "6"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(run.report, R"("scene":"MainMenuScene","buildIndex":1)")) << run.report;
    EXPECT_TRUE(Has(run.report, R"("log":[)")) << run.report;
    for (const char* line :
         {"\"Initialized.\"", "\"Request Banner\"", "\"Request Video\"", "\"HandleAdLoaded event received\"",
          "\"HandleRewardBasedVideoLoaded event received\""}) {
        EXPECT_EQ(Count(run.report, line), 1u) << line;
    }
    EXPECT_TRUE(Has(run.report,
                    R"("ads":{"initialized":true,"bannerShown":true,"bannerUnit":"/61837204,22950418/)"
                    R"(SeasonsRunBottomBanner","videoLoaded":true,"bannerfailed":false,"videofailed":false,)"
                    R"("bannerRect":[0,630,1280,90]})"))
        << run.report;
    EXPECT_TRUE(Has(run.report, R"({"path":"Canvas/MainMenu","active":true)")) << run.report;
    EXPECT_TRUE(Has(run.report, R"({"path":"Canvas/LevelSelectionMenu","active":false)")) << run.report;

    // The analytics service's event log: the session and a view of each scene, in whole lines.
    const std::vector<std::string> events = engine::Analytics::ReadLog(dir / "data" / "analytics.jsonl");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(Has(events[0], R"("event":"session_start")"));
    EXPECT_TRUE(Has(events[1], R"("scene":"SplashScene")"));
    EXPECT_TRUE(Has(events[2], R"("scene":"MainMenuScene")"));
    fs::remove_all(dir);
}

// The banner fails at the main menu; the next scene load (a level opened from the map) asks the backup
// unit, which fails too and stays.
TEST(SceneFlowTest, AFailedBannerIsAskedAgainFromTheBackupUnitAtTheNextSceneLoad) {
    const fs::path dir = test::FreshDir("fail-banner");
    // A player who has done the tutorial: play opens the map, which stands 0.85 s after the click.
    for (const char* key : {"version 2", "ads 1", "sound 1", "level_11_unlocked 1"}) {
        const std::string setting(key);
        const std::size_t space = setting.find(' ');
        ASSERT_EQ(RunProgram({"prefs", "set", setting.substr(0, space), setting.substr(space + 1),
                              "--data-dir", (dir / "data").string()})
                      .exitCode,
                  0);
    }
    const fs::path script = dir / "open-level.input";
    {
        std::ofstream(script) << "5.0 click Canvas/MainMenu/Play\n"
                                 "6.0 click Canvas/LevelSelectionMenu/Level11\n";
    }
    // The level file is read on a worker thread while the frames go on: the run leaves it time to.
    const GameRun run =
        RunGame(dir, {"--ads", "fail-banner", "--input", script.string(), "--quit-after", "20"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(run.report, R"("scene":"Level11")")) << run.report;
    EXPECT_EQ(Count(run.report, "\"HandleFailedToReceiveAd event received with message: Network error.\""),
              2u)
        << run.report;
    EXPECT_TRUE(Has(run.report, std::string(R"("bannerShown":false,"bannerUnit":")") + kBackupUnit +
                                    R"(","videoLoaded":true,"bannerfailed":true,"videofailed":false)"))
        << run.report;
    fs::remove_all(dir);
}

TEST(SceneFlowTest, WithTheSdkOffNoAdIsEverAskedFor) {
    const fs::path dir = test::FreshDir("ads-off");
    const GameRun run = RunGame(dir, {"--ads", "off", "--quit-after", "6"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(run.report, R"("scene":"MainMenuScene")"));
    EXPECT_FALSE(Has(run.report, "Request Banner"));
    EXPECT_TRUE(Has(run.report, R"("ads":{"initialized":false,"bannerShown":false,"videoLoaded":false)"))
        << run.report;
    fs::remove_all(dir);
}

TEST(SceneFlowTest, AnUnknownAdsModeIsAUsageError) {
    const fs::path dir = test::FreshDir("ads-usage");
    for (const char* mode : {"sometimes", "FILL", ""}) {
        const auto r = RunProgram({"--ads", mode, "--data-dir", (dir / "data").string()});
        EXPECT_EQ(r.exitCode, 2) << mode;
        EXPECT_TRUE(Has(r.err, "--ads")) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(dir / "data"));
    }
    EXPECT_EQ(RunProgram({"--ads"}).exitCode, 2);
    fs::remove_all(dir);
}

} // namespace
