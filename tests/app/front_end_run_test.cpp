// The front end played by the program itself from a fresh data folder, driven by scripted clicks: a
// first-time player goes from the splash through the main menu to the tutorial; a player who has done
// the tutorial goes through the map to level 1-1 behind the loading screen and plays it; the map's back
// button returns to the main menu.

#include "program.hpp"

#include "engine/core/content.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The main menu is in place about 4.1 s after the start (splash, its reveal, the start-up load, the
// menu's reveal); the map stands 0.85 s after play is clicked. Scenes are read in the background, so a
// busy machine may take a little more game time to load one.
constexpr const char* kPlay = "5.0 click Canvas/MainMenu/Play\n";

struct FrontEndRun {
    fs::path dir;

    explicit FrontEndRun(const std::string& name) : dir(test::FreshDir(name)) {}
    ~FrontEndRun() { fs::remove_all(dir); }

    // The saved data of a player who completed the tutorial, as the game keeps it.
    void SaveTutorialDone() const { ASSERT_EQ(test::SaveTutorialDone(dir), ""); }
    // The report of a run that follows `input` and stops after `seconds`.
    std::string Run(const std::string& input, double seconds) const {
        const auto r = test::RunWithReport(dir, {"--headless", "--fixed-dt", "0.0166667", "--quit-after",
                                                 std::to_string(seconds), "--input",
                                                 test::WriteInput(dir, input).string()});
        EXPECT_EQ(r.program.exitCode, 0) << r.program.err;
        return r.report;
    }
};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

float PlayerX(const std::string& json) {
    const auto at = json.find("\"x\":", json.find("\"player\":{"));
    return json.find("\"player\":{") == std::string::npos ? -1e9f : std::stof(json.substr(at + 4));
}

TEST(FrontEndRunTest, AFirstTimePlayerGoesFromTheSplashThroughPlayToTheTutorial) {
    const FrontEndRun run("tutorial");
    const std::string json = run.Run(kPlay, 5.5);
    EXPECT_TRUE(Has(json, R"("scene":"TutorialScene")")) << json;
    EXPECT_TRUE(Has(json, R"("First Time Launch")")) << json;
    // A first visit offers no way back.
    EXPECT_TRUE(Has(json, R"({"path":"Canvas/BackButton","active":false)")) << json;
}

// The whole tutorial played from a fresh data folder (tests/fixtures/tutorial_run.input): each pop-up
// answered as it comes, the jumps it asks for, a fall into the pit and the rescue. Its last answer
// unlocks 1-1 and opens the map; the same data folder's next play goes straight to the map.
TEST(FrontEndRunTest, TheTutorialPlayedToItsEndUnlocksOneOneAndOpensTheMapAndTheNextPlayGoesThere) {
    const FrontEndRun run("tutorial_done");
    const std::string input =
        engine::Content::ReadFile(fs::path(SEASONS_FIXTURES_DIR) / "tutorial_run.input").value_or("");
    ASSERT_FALSE(input.empty());
    const std::string json = run.Run(input, 43.0);
    EXPECT_TRUE(Has(json, R"("scene":"MainMenuScene")")) << json;
    EXPECT_TRUE(Has(json, R"("level_11_unlocked":1)")) << json;
    EXPECT_TRUE(Has(json, R"("level_12_unlocked":0)")) << json;
    EXPECT_TRUE(Has(json, R"({"path":"Canvas/LevelSelectionMenu","active":true)")) << json;
    EXPECT_TRUE(Has(json, R"({"path":"Canvas/MainMenu","active":false)")) << json;

    const std::string again = run.Run(kPlay, 6.2);
    EXPECT_TRUE(Has(again, R"("scene":"MainMenuScene")")) << again;
    EXPECT_TRUE(Has(again, R"({"path":"Canvas/LevelSelectionMenu","active":true)")) << again;
    EXPECT_FALSE(Has(again, R"("First Time Launch")")) << again;

    // From the map the tutorial again, now with its way back, which leaves for the main menu.
    const std::string back = run.Run(std::string(kPlay) + "6.2 click Canvas/LevelSelectionMenu/Tutorial\n"
                                                          "8.5 click Canvas/BackButton\n",
                                     12.0);
    EXPECT_TRUE(Has(back, R"("scene":"MainMenuScene")")) << back;
    EXPECT_TRUE(Has(back, R"({"path":"Canvas/MainMenu","active":true)")) << back;
    EXPECT_TRUE(Has(back, R"("level_12_unlocked":0)")) << back;
}

TEST(FrontEndRunTest, ThroughTheMapLevelOneOneLoadsBehindTheLoadingScreenAndIsPlayed) {
    const FrontEndRun run("level11");
    run.SaveTutorialDone();
    const std::string input = std::string(kPlay) + "6.2 click Canvas/LevelSelectionMenu/Level11\n";

    // Half a second after the click the map is covered over a second; the loading screen then shows 1-1
    // for at least a quarter of a second while the level loads.
    const std::string loading = run.Run(input, 7.8);
    EXPECT_TRUE(Has(loading, R"("scene":"MainMenuScene")")) << loading;
    EXPECT_TRUE(Has(loading, R"({"path":"Canvas/LevelLoader","active":true)")) << loading;
    EXPECT_TRUE(Has(loading, R"("text":"1-1")")) << loading;
    EXPECT_FALSE(Has(loading, R"("First Time Launch")"));

    const std::string played = run.Run(input, 10.0);
    EXPECT_TRUE(Has(played, R"("scene":"Level11")")) << played;
    // Set up half a second into the level at x = 10, the runner has been running on its own since.
    EXPECT_GT(PlayerX(played), 12.0f) << played;
}

TEST(FrontEndRunTest, TheMapsBackButtonReturnsToTheMainMenu) {
    const FrontEndRun run("back");
    run.SaveTutorialDone();
    const std::string json = run.Run(std::string(kPlay) + "6.2 click Canvas/LevelSelectionMenu/Back\n", 7.0);
    EXPECT_TRUE(Has(json, R"("scene":"MainMenuScene")")) << json;
    EXPECT_TRUE(Has(json, R"({"path":"Canvas/MainMenu","active":true)")) << json;
    EXPECT_TRUE(Has(json, R"({"path":"Canvas/LevelSelectionMenu","active":false)")) << json;
}

} // namespace
