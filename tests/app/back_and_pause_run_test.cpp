// Escape and a controller's buttons played by the program itself through input scripts: Escape in a
// level opens the pause menu and closes it again, Start pauses, B goes back from the pause menu, on the
// game-over menu Escape goes back to the map, and on the level map it goes back to the main menu as the
// map's back button does.

#include "program.hpp"

#include "engine/core/content.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The report of a headless run with `input`, optionally as a player who has done the tutorial.
std::string RunGame(const std::string& name, const std::string& input, double seconds,
                    std::vector<std::string> more, bool tutorialDone = false) {
    const fs::path dir = test::FreshDir(name);
    if (tutorialDone) {
        EXPECT_EQ(test::SaveTutorialDone(dir), "");
    }
    std::vector<std::string> args{"--headless",
                                  "--fixed-dt",
                                  "0.0166667",
                                  "--quit-after",
                                  std::to_string(seconds),
                                  "--input",
                                  test::WriteInput(dir, input).string()};
    args.insert(args.end(), more.begin(), more.end());
    const auto r = test::RunWithReport(dir, args);
    EXPECT_EQ(r.program.exitCode, 0) << r.program.err;
    fs::remove_all(dir);
    return r.report;
}

// The runner's x or y in the report.
float PlayerAt(const std::string& json, const char* axis) {
    const auto player = json.find("\"player\":{");
    const std::string key = std::string("\"") + axis + "\":";
    return player == std::string::npos ? -1e9f : std::stof(json.substr(json.find(key, player) + key.size()));
}
float PlayerX(const std::string& json) {
    return PlayerAt(json, "x");
}
float PlayerY(const std::string& json) {
    return PlayerAt(json, "y");
}

constexpr const char* kPauseShown = R"({"path":"Canvas/PauseMenu","active":true)";
constexpr const char* kPauseHidden = R"({"path":"Canvas/PauseMenu","active":false)";

TEST(BackAndPauseRunTest, EscapeAndStartPauseALevelAndBackResumesIt) {
    struct Case {
        std::string input;
        bool paused;
    };
    const Case cases[] = {
        {"2.0 key Escape\n", true},
        {"2.0 key PadStart\n", true},
        {"2.0 key Escape\n2.5 key Escape\n", false},
        {"2.0 key PadStart\n2.5 key PadB\n", false},
        // Start again while paused keeps the game paused.
        {"2.0 key PadStart\n2.5 key PadStart\n", true},
    };
    const std::vector<std::string> level{"--scene", "Level11"};
    const float running = PlayerX(RunGame("running", "", 3.0, level));
    for (const Case& c : cases) {
        const std::string json = RunGame("pause", c.input, 3.0, level);
        EXPECT_TRUE(Has(json, c.paused ? kPauseShown : kPauseHidden)) << c.input << json;
        // Paused at 2.0 s, the runner has stood still since; resumed, it lost only the half second.
        if (c.paused) {
            EXPECT_LT(PlayerX(json), running - 3.0f) << c.input;
        } else {
            EXPECT_NEAR(PlayerX(json), running - 0.5f * 4.7f, 0.5f) << c.input;
        }
    }
}

std::string PlayerState(const std::string& json) {
    const auto state = json.find("\"state\":\"");
    return state == std::string::npos ? "" : json.substr(state + 9, json.find('"', state + 9) - state - 9);
}

TEST(BackAndPauseRunTest, PauseAnswersFromTheRunnersFirstStepAndItsButtonNeverJumps) {
    // The runner starts half a second into the level's one-second reveal; from its first step on, each of
    // these pauses it where it stands, and a press on the pause button is no jump. Each run is looked at
    // 0.3 s after the press, beside a run without it, where the runner was at the press and where it ran
    // on to.
    struct Case {
        double at;
        const char* what;
    };
    const Case cases[] = {{0.6, "key Escape"},
                          {0.6, "key PadStart"},
                          {0.6, "click Canvas/TopBar/PauseButton"},
                          {0.8, "key Escape"},
                          {0.95, "click Canvas/TopBar/PauseButton"}};
    const std::vector<std::string> level{"--scene", "Level11"};
    for (const Case& c : cases) {
        const std::string atPress = RunGame("start", "", c.at, level);
        const std::string unpaused = RunGame("start", "", c.at + 0.3, level);
        const std::string json =
            RunGame("first-step", std::to_string(c.at) + " " + c.what + "\n", c.at + 0.3, level);
        EXPECT_TRUE(Has(json, kPauseShown)) << c.at << " " << c.what << json;
        EXPECT_NEAR(PlayerX(json), PlayerX(atPress), 0.15f) << c.at << " " << c.what << ": stopped";
        EXPECT_GT(PlayerX(unpaused), PlayerX(atPress) + 0.5f) << "the run goes on without the press";
        EXPECT_EQ(PlayerState(json), PlayerState(unpaused)) << c.at << " " << c.what << ": no jump";
        EXPECT_EQ(PlayerY(json), PlayerY(unpaused)) << c.at << " " << c.what << ": on the ground";
    }
    // The pause holds the level, not its reveal: by 1.2 s the veil over the menu has gone.
    const std::string paused = RunGame("reveal", "0.6 key Escape\n", 1.2, level);
    EXPECT_TRUE(Has(paused, kPauseShown)) << paused;
    EXPECT_FALSE(Has(paused, "faderImage")) << paused;
}

TEST(BackAndPauseRunTest, TheJumpKeysNeverPressTheButtonsOverThePlay) {
    // A controller's A and the Up key are the touch; as keys they would show the focus on the pause button
    // (or the tutorial's back button) and the next A or Enter would press it.
    const char* inputs[] = {"2.0 key PadA\n2.5 key PadA\n3.0 key PadA\n", "2.0 key Up\n2.5 key Return\n",
                            "2.0 key PadDown\n2.5 key PadA\n"};
    for (const char* input : inputs) {
        const std::string level = RunGame("jump-keys", input, 3.5, {"--scene", "Level11"});
        EXPECT_TRUE(Has(level, kPauseHidden)) << input << level;
        EXPECT_FALSE(Has(level, R"("focused":true)")) << input << level;
        // The tutorial, for a player who has done it before (its back button is offered), with its first
        // pop-up up at 2 s: the second A presses its button and the third is a jump again.
        const std::string tutorial = RunGame("jump-keys", input, 6.0, {"--scene", "TutorialScene"}, true);
        EXPECT_TRUE(Has(tutorial, R"("scene":"TutorialScene")")) << input << tutorial;
        EXPECT_TRUE(Has(tutorial, R"({"path":"Canvas/BackButton","active":true)")) << input << tutorial;
    }
}

TEST(BackAndPauseRunTest, EscapeOnTheGameOverMenuGoesBackToTheMap) {
    // No touch: the first pit twice, the bubble burst in between; the game-over menu is up by 20 s.
    const std::vector<std::string> level{"--scene", "Level11", "--ads", "no-fill"};
    const std::string over = RunGame("over", "10.0 tap\n", 23.0, level);
    EXPECT_TRUE(Has(over, R"({"path":"Canvas/GameOverMenu","active":true)")) << over;
    const std::string back = RunGame("over-back", "10.0 tap\n20.0 key Escape\n", 23.0, level);
    EXPECT_TRUE(Has(back, R"("scene":"MainMenuScene")")) << back;
    EXPECT_TRUE(Has(back, R"({"path":"Canvas/LevelSelectionMenu","active":true)")) << back;
}

TEST(BackAndPauseRunTest, EscapeOnTheMapGoesBackToTheMainMenu) {
    const std::string json =
        RunGame("map", "5.0 click Canvas/MainMenu/Play\n6.2 key Escape\n", 7.0, {}, true);
    EXPECT_TRUE(Has(json, R"({"path":"Canvas/MainMenu","active":true)")) << json;
    EXPECT_TRUE(Has(json, R"({"path":"Canvas/LevelSelectionMenu","active":false)")) << json;
}

} // namespace
