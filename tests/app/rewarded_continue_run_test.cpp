// The level menus played by the program itself from its first screen: the game-over menu without a
// video to offer, and a rewarded continue on Level 1-1 that ends with the level finished.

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

} // namespace
