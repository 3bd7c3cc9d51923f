// Every shipped level solution (content/levels/solutions/LevelNN.input), played by the program itself from
// the level's start: the runner finishes the level without losing a health point and with three stars,
// and the next level is unlocked. A change to the runner or to a level that breaks a solution fails here;
// solve the level again with tools/level_solver.

#include "program.hpp"

#include "engine/core/content.hpp"
#include "game/scenes/scene_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

namespace fs = std::filesystem;

fs::path SolutionsDir() {
    return fs::path(SEASONS_SOURCE_DIR) / "content" / "levels" / "solutions";
}

// The sixteen level names; a level not made yet is skipped.
std::vector<std::string> LevelNames() {
    std::vector<std::string> levels;
    for (const std::string& name : game::SceneNames()) {
        if (game::LevelOfScene(name)) {
            levels.push_back(name);
        }
    }
    return levels;
}

std::vector<std::string> ShippedSolutions() {
    std::vector<std::string> levels;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(SolutionsDir(), ec)) {
        if (entry.path().extension() == ".input") {
            levels.push_back(entry.path().stem().string());
        }
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

// A member of the report's object `object`: a number, or 1/0 for true/false.
long long ReportNumber(const std::string& json, const std::string& object, const std::string& key) {
    const auto start = json.find("\"" + object + "\":{");
    const auto at = json.find("\"" + key + "\":", start);
    if (start == std::string::npos || at == std::string::npos) {
        return -1;
    }
    const std::string value = json.substr(at + key.size() + 3, 5);
    return value.rfind("true", 0) == 0 ? 1 : value.rfind("false", 0) == 0 ? 0 : std::stoll(value);
}

// The level after "LevelAL" in the act order: the next in the act, or the first of the next act.
std::string NextLevelKey(const std::string& level) {
    const int act = level[5] - '0';
    const int number = level[6] - '0';
    const int nextAct = number == 4 ? act + 1 : act;
    const int nextNumber = number == 4 ? 1 : number + 1;
    return "level_" + std::to_string(nextAct) + std::to_string(nextNumber) + "_unlocked";
}

class LevelSolutionTest : public testing::TestWithParam<std::string> {};

TEST_P(LevelSolutionTest, FinishesWithThreeStarsAndUnlocksTheNextLevel) {
    const std::string level = GetParam();
    if (!fs::exists(SolutionsDir().parent_path() / (level + ".tmx"))) {
        GTEST_SKIP() << level << " is not made yet";
    }
    const fs::path dir = test::FreshDir("solution_" + level);
    const auto r = test::RunWithReport(dir,
                                       {"--headless", "--scene", level, "--quit-after", "62", "--input",
                                        (SolutionsDir() / (level + ".input")).string()},
                                       "", 300);
    ASSERT_EQ(r.program.exitCode, 0) << r.program.err;
    const std::string& json = r.report;
    EXPECT_EQ(ReportNumber(json, "level", "finished"), 1) << json;
    EXPECT_EQ(ReportNumber(json, "level", "health"), 2) << json;
    EXPECT_EQ(ReportNumber(json, "level", "stars"), 3) << json;
    EXPECT_EQ(ReportNumber(json, "prefs", "level_" + level.substr(5, 2) + "_stars"), 3);
    if (level != "Level44") {
        EXPECT_EQ(ReportNumber(json, "prefs", NextLevelKey(level)), 1) << json;
    }
    fs::remove_all(dir);
}

// A frame time a little off 1/60 (a display that runs at 59.9999 Hz, or a rounded option) moves every
// scripted event by up to a frame over a level: a fair solution still finishes, with its three stars.
class LevelSolutionFrameTimeTest : public testing::TestWithParam<std::tuple<std::string, std::string>> {};

TEST_P(LevelSolutionFrameTimeTest, FinishesWithThreeStarsAtAFrameTimeNear60Hz) {
    const auto& [level, frameTime] = GetParam();
    if (!fs::exists(SolutionsDir().parent_path() / (level + ".tmx"))) {
        GTEST_SKIP() << level << " is not made yet";
    }
    const fs::path dir = test::FreshDir("frame_time_" + level);
    const auto r =
        test::RunWithReport(dir,
                            {"--headless", "--scene", level, "--fixed-dt", frameTime, "--quit-after", "62",
                             "--input", (SolutionsDir() / (level + ".input")).string()},
                            "", 300);
    ASSERT_EQ(r.program.exitCode, 0) << r.program.err;
    EXPECT_EQ(ReportNumber(r.report, "level", "finished"), 1) << r.report;
    EXPECT_EQ(ReportNumber(r.report, "level", "health"), 2) << r.report;
    EXPECT_EQ(ReportNumber(r.report, "level", "stars"), 3) << r.report;
    fs::remove_all(dir);
}

TEST(LevelSolutionsTest, EveryShippedLevelHasASolution) {
    const std::vector<std::string> solved = ShippedSolutions();
    std::error_code ec;
    for (const auto& entry :
         fs::directory_iterator(fs::path(SEASONS_SOURCE_DIR) / "content" / "levels", ec)) {
        const std::string level = entry.path().stem().string();
        if (entry.path().extension() == ".tmx" && game::LevelOfScene(level)) {
            EXPECT_NE(std::find(solved.begin(), solved.end(), level), solved.end())
                << level << " has no solution";
        }
    }
}

TEST(AutoplayTest, PlaysTheLevelsShippedSolution) {
    const fs::path dir = test::FreshDir("autoplay");
    const auto played = test::RunWithReport(
        dir, {"--headless", "--autoplay", "--scene", "Level12", "--quit-after", "62"}, "", 300);
    ASSERT_EQ(played.program.exitCode, 0) << played.program.err;
    const std::string& json = played.report;
    EXPECT_EQ(ReportNumber(json, "level", "finished"), 1) << json;
    EXPECT_EQ(ReportNumber(json, "level", "stars"), 3) << json;

    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelSolutionTest, testing::ValuesIn(LevelNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Shipped, LevelSolutionFrameTimeTest,
                         testing::Combine(testing::ValuesIn(LevelNames()),
                                          testing::Values("0.0166667", "0.01667")),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param) + "_" + std::get<1>(info.param);
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

} // namespace
