// `--scene NAME` with every scene the option accepts: the run starts in that scene and plays on, with one
// set of the first scene's persistent objects. SplashScene, where every run starts, is the normal start
// (the splash scene is never loaded a second time).

#include "program.hpp"

#include "engine/core/content.hpp"
#include "game/scenes/scene_list.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;

class DirectStartTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DirectStartTest, TheRunStartsInTheSceneAndPlaysOn) {
    const std::string& scene = GetParam();
    const fs::path dir = test::FreshDir("direct-" + scene);
    ASSERT_EQ(test::SaveTutorialDone(dir), "");
    const test::ReportedRun run = test::RunWithReport(
        dir, {"--headless", "--scene", scene, "--fixed-dt", "0.0166667", "--quit-after", "2"});
    EXPECT_EQ(run.program.exitCode, 0) << run.program.err;
    // The sanitizers say what went wrong without always stopping the run.
    EXPECT_EQ(run.program.err.find("runtime error"), std::string::npos) << run.program.err;
    EXPECT_NE(run.report.find("\"scene\":\"" + scene + "\""), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("\"frames\":120"), std::string::npos) << run.report;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, DirectStartTest, ::testing::ValuesIn(game::SceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
