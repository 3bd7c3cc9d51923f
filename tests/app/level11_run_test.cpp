// The first level played by the program itself: the runner runs on its own, a held touch jumps, and a
// scripted run through every part of the level (pits, a step, one-way platforms, walls to slide down and
// jump off, a chimney climbed by wall jumps, slopes, small obstacles) reaches the end, where the level is
// finished: its stars are saved, the next level unlocked, and a worse run keeps the best.

#include "program.hpp"

#include "engine/core/content.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// A number member of the report's "player" object ("x", "y").
float PlayerNumber(const std::string& json, const std::string& key) {
    const auto player = json.find("\"player\":{");
    const auto at = json.find("\"" + key + "\":", player);
    return player == std::string::npos || at == std::string::npos
               ? -1e9f
               : std::stof(json.substr(at + key.size() + 3));
}

std::string PlayerState(const std::string& json) {
    const auto at = json.find("\"state\":\"", json.find("\"player\":{"));
    return at == std::string::npos ? "" : json.substr(at + 9, json.find('"', at + 9) - at - 9);
}

// A number member of the report's "level" object, or of its "prefs" object.
long long ReportNumber(const std::string& json, const std::string& object, const std::string& key) {
    const auto start = json.find("\"" + object + "\":{");
    const auto at = json.find("\"" + key + "\":", start);
    if (start == std::string::npos || at == std::string::npos) {
        return -1;
    }
    const std::string value = json.substr(at + key.size() + 3, 5);
    return value.rfind("true", 0) == 0 ? 1 : value.rfind("false", 0) == 0 ? 0 : std::stoll(value);
}

std::string ReadFixture(const char* name) {
    return engine::Content::ReadFile(fs::path(SEASONS_FIXTURES_DIR) / name).value_or("");
}

std::string RunLevelIn(const fs::path& dir, double seconds, const std::string& input) {
    std::vector<std::string> args{"--headless",           "--scene",   "Level11",
                                  "--fixed-dt",           "0.0166667", "--quit-after",
                                  std::to_string(seconds)};
    if (!input.empty()) {
        args.push_back("--input");
        args.push_back(test::WriteInput(dir, input).string());
    }
    const auto r = test::RunWithReport(dir, args);
    EXPECT_EQ(r.program.exitCode, 0) << r.program.err;
    return r.report;
}

std::string RunLevel(const std::string& name, double seconds, const std::string& input = "") {
    const fs::path dir = test::FreshDir(name);
    const std::string json = RunLevelIn(dir, seconds, input);
    fs::remove_all(dir);
    return json;
}

TEST(Level11RunTest, RunsRightOnItsOwnAtTheRunSpeed) {
    // Set up at 0.5 s at x = 10; at full speed half a second later. Over the second after that:
    const float from = PlayerNumber(RunLevel("own1", 2.5), "x");
    const std::string json = RunLevel("own2", 3.5);
    EXPECT_NEAR(PlayerNumber(json, "x") - from, 4.7f, 0.15f) << json;
    EXPECT_EQ(PlayerState(json), "JumpOver"); // it has just met the first small obstacle
    EXPECT_FLOAT_EQ(PlayerNumber(json, "y"), 3.0f);
}

TEST(Level11RunTest, AHeldTouchJumps) {
    const std::string json = RunLevel("jump", 2.3, "2.0 press\n");
    EXPECT_GT(PlayerNumber(json, "y"), 4.5f) << json;
    EXPECT_EQ(PlayerState(json), "Jump");
}

TEST(Level11RunTest, WithoutATouchTheFirstPitCostsAHealthPointAndTheBubbleCarriesTheRunnerBack) {
    // Fallen out at about 4.8 s, the runner still lies below the level at 6 s ...
    const std::string fallen = RunLevel("pit", 6.0);
    EXPECT_EQ(PlayerState(fallen), "Dead") << fallen;
    EXPECT_LT(PlayerNumber(fallen, "y"), -5.0f);
    EXPECT_NE(fallen.find("\"health\":1"), std::string::npos) << fallen;
    // ... and waits at the level's first checkpoint (x 2, on the ground at y 3) once carried there.
    const std::string carried = RunLevel("carried", 12.0);
    EXPECT_EQ(PlayerState(carried), "Dead") << carried;
    EXPECT_NEAR(PlayerNumber(carried, "x"), 2.0f, 0.05f);
    EXPECT_NEAR(PlayerNumber(carried, "y"), 3.0f, 0.05f);
}

TEST(Level11RunTest, AScriptedRunFinishesTheLevelWithItsStarsSavedAndTheNextLevelUnlocked) {
    const fs::path dir = test::FreshDir("whole");
    const std::string json = RunLevelIn(dir, 56.0, ReadFixture("level11_run.input"));
    EXPECT_GT(PlayerNumber(json, "x"), 229.0f) << json;
    EXPECT_NE(PlayerState(json), "Dead");
    // The camera stopped following past x = 222.
    EXPECT_NE(json.find("\"camera\":{\"x\":222."), std::string::npos) << json;

    // The run takes every coin on its line, both surprise boxes and the machine's row: 28 of 34.
    EXPECT_EQ(ReportNumber(json, "level", "finished"), 1) << json;
    EXPECT_EQ(ReportNumber(json, "level", "coins"), 28);
    EXPECT_EQ(ReportNumber(json, "level", "totalCoins"), 34);
    EXPECT_EQ(ReportNumber(json, "level", "health"), 2);
    EXPECT_EQ(ReportNumber(json, "level", "stars"), 3);
    EXPECT_EQ(ReportNumber(json, "prefs", "level_11_stars"), 3);
    EXPECT_EQ(ReportNumber(json, "prefs", "level_12_unlocked"), 1);
    EXPECT_EQ(ReportNumber(json, "prefs", "LevelOneFinished"), 1);
    EXPECT_NE(json.find("\"path\":\"Canvas/LevelCompleteMenu/Panel/ContinueButton\",\"active\":true"),
              std::string::npos);

    // The same run without the boxes and the brick, over the last coins on the ground: 25 coins, 2 stars;
    // the saved 3 stay.
    const std::string worse = RunLevelIn(dir, 56.0, ReadFixture("level11_fewer_coins.input"));
    EXPECT_EQ(ReportNumber(worse, "level", "finished"), 1) << worse;
    EXPECT_EQ(ReportNumber(worse, "level", "coins"), 25);
    EXPECT_EQ(ReportNumber(worse, "level", "stars"), 2);
    EXPECT_EQ(ReportNumber(worse, "prefs", "level_11_stars"), 3);
    EXPECT_EQ(ReportNumber(worse, "prefs", "level_12_unlocked"), 1);
    fs::remove_all(dir);
}

} // namespace
