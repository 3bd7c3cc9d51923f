// Each shipped solution played again with every press and every release moved by a random 0 to 3 frames,
// as a person's touch lands (a short seeded form of the fairness table, the same runs every time): a level
// whose share of such runs that finish falls well under its act's (15 points) has a jump that asks for
// frame-perfect timing, made so by a change to the level or to the runner.

#include "fairness.hpp"
#include "script_trial.hpp"

#include "engine/input/input_script.hpp"
#include "game/scenes/scene_list.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr int kNoise = 3;
constexpr int kRuns = 12;
constexpr double kBelowTheAct = 0.15;

const fs::path kContent = fs::path(SEASONS_SOURCE_DIR) / "content";

// The share of jittered runs each act's levels finish, over the act; the tutorial counts as act 1.
double ActShare(const std::string& scene) {
    const auto level = game::LevelOfScene(scene);
    switch (level ? level->act : 1) {
    case 1:
        return 0.95;
    case 2:
        return 0.85;
    case 3:
        return 0.70;
    default:
        return 0.55;
    }
}

std::vector<std::string> Scenes() {
    std::vector<std::string> scenes{"TutorialScene"};
    for (const std::string& name : game::SceneNames()) {
        if (game::LevelOfScene(name)) {
            scenes.push_back(name);
        }
    }
    return scenes;
}

class LevelFairnessTest : public testing::TestWithParam<std::string> {};

TEST_P(LevelFairnessTest, ASolutionPlayedWithAPersonsSlipsStillFinishesMostOfTheTime) {
    const std::string scene = GetParam();
    std::string error;
    const auto script =
        engine::InputScript::Load((kContent / "levels" / "solutions" / (scene + ".input")).string(), error);
    ASSERT_TRUE(script) << error;
    const solver::JitterRuns runs =
        game::LevelOfScene(scene)
            ? solver::PlayJittered(solver::LevelTrial(kContent, scene),
                                   engine::TouchPlan::FromScript(*script, solver::LevelTrial::kFrameSeconds),
                                   kNoise, kRuns, solver::LevelSeed(scene))
            : solver::PlayJittered(solver::ScriptTrial(kContent), *script, kNoise, kRuns,
                                   solver::LevelSeed(scene));
    std::string where;
    for (const float x : runs.failedAt) {
        where += " " + std::to_string(static_cast<int>(x));
    }
    EXPECT_GE(runs.FinishShare(), ActShare(scene) - kBelowTheAct)
        << scene << ": " << runs.finished << " of " << kRuns << " runs finish at k = " << kNoise
        << "; the others end at x" << where;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelFairnessTest, testing::ValuesIn(Scenes()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
