// The first level played by the program itself: the runner runs on its own, a held touch jumps, and a
// scripted run through every part of the level (pits, a step, one-way platforms, walls to slide down and
// jump off, a chimney climbed by wall jumps, slopes, small obstacles) reaches the end.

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

std::string RunLevel(const std::string& name, double seconds, const std::string& input = "") {
    const fs::path dir = test::FreshDir(name);
    std::vector<std::string> args{"--headless",
                                  "--scene",
                                  "Level11",
                                  "--fixed-dt",
                                  "0.0166667",
                                  "--quit-after",
                                  std::to_string(seconds),
                                  "--report",
                                  (dir / "r.json").string(),
                                  "--data-dir",
                                  (dir / "data").string()};
    if (!input.empty()) {
        const fs::path script = dir / "input.txt";
        std::ofstream(script) << input;
        args.push_back("--input");
        args.push_back(script.string());
    }
    const auto r = test::RunProgram(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string json = engine::Content::ReadFile(dir / "r.json").value_or("");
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

TEST(Level11RunTest, AScriptedRunReachesTheEndOfTheLevel) {
    const std::string json = RunLevel(
        "whole", 56.0, engine::Content::ReadFile(SEASONS_FIXTURES_DIR "/level11_run.input").value_or(""));
    EXPECT_GT(PlayerNumber(json, "x"), 229.0f) << json;
    EXPECT_NE(PlayerState(json), "Dead");
    // The camera stopped following past x = 222.
    EXPECT_NE(json.find("\"camera\":{\"x\":222."), std::string::npos) << json;
}

} // namespace
