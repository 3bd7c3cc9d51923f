// Playing a level again without the map, played by the program itself: the pause menu's Retry and, once
// the level is finished, the level-complete screen's Retry (which shows the coins taken out of the
// level's total) start the level over behind the fade and the loading screen.

#include "program.hpp"
#include "run_report.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct RetryRun {
    fs::path dir;

    explicit RetryRun(const std::string& name) : dir(test::FreshDir(name)) {}
    ~RetryRun() { fs::remove_all(dir); }

    std::string Run(const std::string& input, double seconds, bool autoplay = false) const {
        std::vector<std::string> more{"--scene", "Level11"};
        if (autoplay) {
            more.push_back("--autoplay");
        }
        return test::RunScript(dir, input, seconds, more, "LANGUAGE= LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8");
    }
};

TEST(RetryRunTest, ThePauseMenusRetryStartsTheLevelOverBehindTheLoadingScreen) {
    const RetryRun run("retry_pause");
    const std::string input = "3.0 key Escape\n3.5 click Canvas/PauseMenu/Panel/RetryButton\n";
    const std::string paused = run.Run("3.0 key Escape\n", 3.4);
    ASSERT_TRUE(test::UiActive(paused, "Canvas/PauseMenu")) << paused;
    EXPECT_TRUE(
        Has(paused, R"({"path":"Canvas/PauseMenu/Panel/RetryButton/Text","active":true,"text":"Retry")"))
        << paused;
    const std::optional<double> pausedAt = test::NumberIn(paused, "player", "x");
    const std::optional<double> pausedCoins = test::NumberIn(paused, "level", "coins");
    ASSERT_TRUE(pausedAt && pausedCoins);
    ASSERT_GT(*pausedCoins, 1.0) << paused;

    // The level is covered over a second (game time runs again for it), then the loading screen shows it.
    const std::string loading = run.Run(input, 4.6);
    EXPECT_TRUE(test::UiActive(loading, "Canvas/LevelLoader")) << loading;
    EXPECT_TRUE(Has(loading, R"("text":"1-1")")) << loading;
    EXPECT_TRUE(Has(loading, R"("text":"Spring")")) << loading;

    // The level again from its start: full health, the coins counted again, the runner back near its start.
    const std::string again = run.Run(input, 6.0);
    EXPECT_TRUE(Has(again, R"("scene":"Level11")")) << again;
    EXPECT_LT(test::NumberIn(again, "level", "coins").value_or(99.0), *pausedCoins) << again;
    EXPECT_TRUE(Has(again, R"("health":2,)")) << again;
    EXPECT_FALSE(test::UiActive(again, "Canvas/PauseMenu")) << again;
    const std::optional<double> x = test::NumberIn(again, "player", "x");
    ASSERT_TRUE(x.has_value());
    EXPECT_LT(*x, *pausedAt - 5.0) << again;
}

TEST(RetryRunTest, TheLevelCompleteScreenShowsTheCoinsOfTheTotalAndItsRetryPlaysTheLevelAgain) {
    const RetryRun run("retry_complete");
    // The shipped solution finishes 1-1 within a minute; the screen's buttons follow its stars.
    const std::string finished = run.Run("", 65.0, true);
    ASSERT_TRUE(Has(finished, R"("finished":true)")) << finished;
    const std::optional<double> coins = test::NumberIn(finished, "level", "coins");
    const std::optional<double> total = test::NumberIn(finished, "level", "totalCoins");
    ASSERT_TRUE(coins && total);
    const std::string shown =
        std::to_string(static_cast<int>(*coins)) + "/" + std::to_string(static_cast<int>(*total));
    EXPECT_TRUE(Has(finished, R"({"path":"Canvas/LevelCompleteMenu/Panel/Coins","active":true,"text":")" +
                                  shown + "\""))
        << finished;
    EXPECT_TRUE(test::UiActive(finished, "Canvas/LevelCompleteMenu/Panel/RetryButton")) << finished;
    EXPECT_TRUE(test::UiActive(finished, "Canvas/LevelCompleteMenu/Panel/ContinueButton")) << finished;

    const std::string again = run.Run("65.0 click Canvas/LevelCompleteMenu/Panel/RetryButton\n", 68.0, true);
    EXPECT_TRUE(Has(again, R"("scene":"Level11")")) << again;
    EXPECT_TRUE(Has(again, R"("finished":false)")) << again;
    const std::optional<double> x = test::NumberIn(again, "player", "x");
    ASSERT_TRUE(x.has_value());
    EXPECT_LT(*x, 30.0) << again;
}

} // namespace
