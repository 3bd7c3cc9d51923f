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
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"version", "2"}, {"ads", "1"}, {"sound", "1"}, {"level_11_unlocked", "1"}}) {
        const auto r = test::RunProgram({"prefs", "set", key, value, "--data-dir", (dir / "data").string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    const fs::path input = dir / "input.txt";
    std::ofstream(input) << script;
    std::vector<std::string> args{"--headless",
                                  "--input",
                                  input.string(),
                                  "--report",
                                  (dir / "r.json").string(),
                                  "--data-dir",
                                  (dir / "data").string()};
    args.insert(args.end(), more.begin(), more.end());
    const auto r = test::RunProgram(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string report = engine::Content::ReadFile(dir / "r.json").value_or("");
    fs::remove_all(dir);
    return report;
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
