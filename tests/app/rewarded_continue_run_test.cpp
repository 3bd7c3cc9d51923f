// The level menus played by the program itself from its first screen: the game-over menu without a
// video to offer, a rewarded continue on Level 1-1 that ends with the level finished, and the video on
// the screen taking every key and controller button, with back closing it.

#include "program.hpp"

#include "engine/core/content.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Runs the program headless from the splash screen with `script`; the report's text.
std::string RunFromTheStart(const std::string& name, const std::string& script,
                            const std::vector<std::string>& more) {
    const fs::path dir = test::FreshDir(name);
    // A player who has done the tutorial, so that play leads to the map.
    EXPECT_EQ(test::SaveTutorialDone(dir), "");
    std::vector<std::string> args{"--headless", "--input", test::WriteInput(dir, script).string()};
    args.insert(args.end(), more.begin(), more.end());
    const auto r = test::RunWithReport(dir, args);
    EXPECT_EQ(r.program.exitCode, 0) << r.program.err;
    fs::remove_all(dir);
    return r.report;
}

constexpr const char* kToLevel11 = "5.0 click Canvas/MainMenu/Play\n"
                                   "6.2 click Canvas/LevelSelectionMenu/Level11\n";

TEST(RewardedContinueRunTest, WithoutAVideoTheGameOverMenusContinueCannotBePressed) {
    // No touch: the first pit twice, the bubble burst in between (the level loads in the background:
    // the tap leaves it seconds to).
    const std::string report = RunFromTheStart("no-fill", std::string(kToLevel11) + "22.7 tap\n",
                                               {"--ads", "no-fill", "--quit-after", "31.7"});
    EXPECT_TRUE(Has(report, R"("scene":"Level11")")) << report;
    EXPECT_TRUE(Has(report, R"("health":0)")) << report;
    EXPECT_TRUE(Has(report, R"({"path":"Canvas/GameOverMenu","active":true)")) << report;
    EXPECT_TRUE(Has(
        report, R"({"path":"Canvas/GameOverMenu/Panel/ContinueButton","active":true,"interactable":false)"))
        << report;
    EXPECT_TRUE(
        Has(report, R"({"path":"Canvas/GameOverMenu/Panel/BackButton","active":true,"interactable":true)"))
        << report;
}

TEST(RewardedContinueRunTest, AWatchedVideoContinuesLevel11ToItsEnd) {
    const std::string script =
        engine::Content::ReadFile(SEASONS_FIXTURES_DIR "/level11_rewarded_continue.input").value_or("");
    ASSERT_FALSE(script.empty());
    const std::string report = RunFromTheStart("rewarded", script, {"--quit-after", "98.7"});
    EXPECT_TRUE(Has(report, R"("Player Rewarded.")")) << report;
    EXPECT_TRUE(Has(report, R"("health":2,"finished":true)")) << report;
    EXPECT_TRUE(Has(report, R"({"path":"Canvas/GameOverMenu","active":false)")) << report;
}

// To the game-over menu of Level 1-1 and a press on its continue at 30.2 s: the video is up from then,
// and earns its reward 5 s later.
std::string ToTheVideo() {
    return std::string(kToLevel11) + "22.7 tap\n30.2 click Canvas/GameOverMenu/Panel/ContinueButton\n";
}

TEST(RewardedContinueRunTest, TheVideoTakesEveryKeyAndControllerButtonWhileItIsUp) {
    // Under the video lies the game-over menu: the first key would show the focus on its continue, the
    // next move it to its back button, and Enter or A press that.
    const std::vector<std::string> cases[] = {
        {"Down", "Down", "Return"},
        {"Tab", "Tab", "Keypad Enter"},
        {"PadDown", "PadDown", "PadA"},
        {"PadStart", "Right", "Left", "Return"},
    };
    for (const std::vector<std::string>& keys : cases) {
        const std::string report =
            RunFromTheStart("video-keys", ToTheVideo() + test::KeyScript(31.0, keys) + "35.7 key Escape\n",
                            {"--quit-after", "36.5"});
        const std::string what = keys.front() + "...";
        EXPECT_TRUE(Has(report, R"("scene":"Level11")")) << what << report;
        EXPECT_TRUE(Has(report, R"("Player Rewarded.")")) << what << report;
        EXPECT_TRUE(Has(report, R"("health":2)")) << what << report;
        EXPECT_TRUE(Has(report, R"({"path":"Canvas/GameOverMenu","active":false)")) << what << report;
        EXPECT_TRUE(Has(report, R"({"path":"Canvas/PauseMenu","active":false)")) << what << report;
    }
}

TEST(RewardedContinueRunTest, BackClosesTheVideoBeforeItsRewardAndTheGameOverMenuWaitsUnderIt) {
    for (const char* key : {"Escape", "PadB", "PadBack"}) {
        const std::string report =
            RunFromTheStart("video-back", ToTheVideo() + "32.0 key " + key + "\n", {"--quit-after", "37.0"});
        EXPECT_TRUE(Has(report, R"("scene":"Level11")")) << key << report;
        EXPECT_FALSE(Has(report, R"("Player Rewarded.")")) << key << report;
        EXPECT_TRUE(Has(report, R"("HandleRewardBasedVideoClosed event received")")) << key << report;
        EXPECT_TRUE(Has(report, R"({"path":"Canvas/GameOverMenu","active":true)")) << key << report;
    }
}

} // namespace
