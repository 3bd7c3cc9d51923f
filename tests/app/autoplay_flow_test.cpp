// --autoplay through the real flow: a player who has done the tutorial goes from the main menu through
// the map to level 1-1, the solver's solution plays it from the moment it loads, the level-complete
// screen's continue button leads back to the map, and there level 1-2 is open to play and 1-3 is not.

#include "program.hpp"

#include "engine/core/content.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(AutoplayFlowTest, TheMapsLevelIsPlayedByItsSolutionAndTheNextLevelOpensOnTheMap) {
    const fs::path dir = test::FreshDir("autoplay_flow");
    ASSERT_EQ(test::SaveTutorialDone(dir), "");
    // The map stands 0.85 s after play; the level loads behind the loading screen some seconds later
    // (read in the background), and its solution is timed from then, so the continue waits well past the
    // level's 50 seconds.
    const fs::path input =
        test::WriteInput(dir, "5.0 click Canvas/MainMenu/Play\n"
                              "6.2 click Canvas/LevelSelectionMenu/Level11\n"
                              "68.0 click Canvas/LevelCompleteMenu/Panel/ContinueButton\n");
    const auto r = test::RunWithReport(
        dir, {"--headless", "--autoplay", "--input", input.string(), "--quit-after", "76"}, "", 300);
    ASSERT_EQ(r.program.exitCode, 0) << r.program.err;
    const std::string& json = r.report;
    EXPECT_TRUE(Has(json, R"("--autoplay: Level11 is played by its solution")")) << json;
    EXPECT_TRUE(Has(json, R"("scene":"MainMenuScene")")) << json;
    EXPECT_TRUE(Has(json, R"("level_11_stars":3)")) << json;
    EXPECT_TRUE(Has(json, R"("level_12_unlocked":1)")) << json;
    EXPECT_TRUE(Has(json, R"({"path":"Canvas/LevelSelectionMenu/Level12","active":true,"interactable":true)"))
        << json;
    EXPECT_TRUE(
        Has(json, R"({"path":"Canvas/LevelSelectionMenu/Level13","active":true,"interactable":false)"))
        << json;
    fs::remove_all(dir);
}

} // namespace
