// The solver on a short fixture level (the runner starts at x 200 before a three-tile pit with coins over
// it and two coins high above the flat after it): a run without touches dies in the pit; the same plan
// played twice gives the same frames; the solver finds touches that finish with three stars, whose text
// replays to the same finish; and each touch's margin is measured. A second fixture level has a wall
// passed only from a ledge at its foot, and Level 1-1's chimney shows that a climb is headway.

#include "fairness.hpp"
#include "level_solver.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;

solver::LevelTrial FixtureTrial() {
    return solver::LevelTrial(fs::path(SEASONS_SOURCE_DIR) / "content", "Level12",
                              fs::path(SEASONS_FIXTURES_DIR) / "solver_content");
}

TEST(LevelSolverTest, WithoutATouchTheRunnerDiesInThePitTheSameWayEachTime) {
    const solver::LevelTrial trial = FixtureTrial();
    const solver::TrialOutcome a = trial.Run({});
    const solver::TrialOutcome b = trial.Run({});
    EXPECT_EQ(a.end, solver::TrialEnd::Died);
    EXPECT_GT(a.bestX, 211.0f);
    EXPECT_LT(a.bestX, 216.0f);
    EXPECT_EQ(a.totalCoins, 9);
    EXPECT_EQ(a.endFrame, b.endFrame);
    EXPECT_EQ(a.path, b.path);
}

TEST(LevelSolverTest, FindsATouchPlanThatFinishesWithThreeStarsAndReplaysFromItsText) {
    const solver::LevelTrial trial = FixtureTrial();
    solver::LevelSolver search(trial);
    const auto found = search.Solve(std::chrono::seconds(240));
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->outcome.finished());
    EXPECT_EQ(found->outcome.stars, 3);
    EXPECT_GE(found->outcome.coins * 4, found->outcome.totalCoins * 3);
    ASSERT_FALSE(found->plan.touches.empty());

    std::string error;
    const auto script = engine::InputScript::Parse(
        found->plan.ToText(solver::LevelTrial::kFrameSeconds, "fixture"), "fixture", error);
    ASSERT_TRUE(script) << error;
    const solver::TrialOutcome replayed =
        trial.Run(engine::TouchPlan::FromScript(*script, solver::LevelTrial::kFrameSeconds));
    EXPECT_TRUE(replayed.finished());
    EXPECT_EQ(replayed.coins, found->outcome.coins);
    EXPECT_EQ(replayed.endFrame, found->outcome.endFrame);

    // The pit's jump may move a few frames either way, not a whole second: its press has a window, and
    // so does the touch's release, but neither reaches the whole probe both ways.
    const std::vector<solver::TouchMargin> margins = search.Margins(*found);
    ASSERT_EQ(margins.size(), found->plan.touches.size());
    constexpr int probe = solver::LevelSolver::kMarginProbe;
    const auto pit = std::find_if(margins.begin(), margins.end(),
                                  [](const solver::TouchMargin& m) { return m.Decisive(probe); });
    ASSERT_NE(pit, margins.end());
    EXPECT_GT(pit->PressWindow(probe), 4);
    EXPECT_GT(pit->ReleaseWindow(probe), 4);
}

// Level13 of the test content: flat ground from x 200 to a wall five high at x 214, with a one-way ledge
// three up along its foot from x 206, and four coins past the wall. A jump from the ground reaches neither
// the wall's top nor, from its foot, a way over: the runner gets onto the ledge (a jump to it, or one back
// off the wall) and jumps again from there, once it stands still at the wall.
solver::LevelTrial WallTrial() {
    return solver::LevelTrial(fs::path(SEASONS_SOURCE_DIR) / "content", "Level13",
                              fs::path(SEASONS_FIXTURES_DIR) / "solver_content");
}

TEST(LevelSolverTest, AWallTooHighForOneJumpIsPassedFromTheLedgeAtItsFoot) {
    const solver::LevelTrial trial = WallTrial();
    const solver::TrialOutcome held = trial.Run({});
    ASSERT_EQ(held.end, solver::TrialEnd::Stuck);
    EXPECT_NEAR(held.x, 213.6f, 0.1f);

    solver::LevelSolver search(trial);
    const auto found = search.Solve(std::chrono::seconds(240));
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->outcome.finished());
    EXPECT_EQ(found->outcome.stars, 3);
    EXPECT_GE(found->plan.touches.size(), 2u);
}

// Level 1-1's chimney at x 117 is climbed by wall jumps whose first ones stay below a height reached
// before it: each jump up it is headway, so a run cut after the chimney's first jump is stuck well after
// it reached the foot, having slid down a wall, and the solver can go on from there (the touches are the
// hand-made run's, which climbs it).
TEST(LevelSolverTest, AClimbUpAChimneyOfWallJumpsIsHeadway) {
    const solver::LevelTrial trial(fs::path(SEASONS_SOURCE_DIR) / "content", "Level11");
    std::string error;
    const auto script = engine::InputScript::Load(SEASONS_FIXTURES_DIR "/level11_run.input", error);
    ASSERT_TRUE(script) << error;
    const engine::TouchPlan handMade =
        engine::TouchPlan::FromScript(*script, solver::LevelTrial::kFrameSeconds);
    engine::TouchPlan toFoot;
    engine::TouchPlan upOne;
    for (const engine::TouchPlan::Touch& t : handMade.touches) {
        if (t.pressFrame < 1590) {
            toFoot.Add(t);
        }
        if (t.pressFrame < 1610) {
            upOne.Add(t);
        }
    }
    const solver::TrialOutcome foot = trial.Run(toFoot);
    const solver::TrialOutcome climbed = trial.Run(upOne);
    ASSERT_EQ(foot.end, solver::TrialEnd::Stuck);
    EXPECT_GT(foot.x, 117.0f);
    ASSERT_EQ(climbed.end, solver::TrialEnd::Stuck);
    EXPECT_GT(climbed.endFrame, foot.endFrame + 20);
    EXPECT_GT(climbed.BestYFrom(foot.endFrame), foot.BestYFrom(foot.endFrame) + 2.0f);
    ASSERT_FALSE(climbed.wallSlideFrames.empty());
    EXPECT_GT(climbed.wallSlideFrames.back(), foot.endFrame);
}

// Solving a level again keeps the line in place where a person's slips finish it more often than the line
// just found, and takes the new one where they do not, where the old one no longer finishes, or where it
// takes fewer stars: a solve of an unchanged level never ships a less forgiving line, and a changed level
// gets its new one. The lines are the fixture pit's jump, a hold pressed in the middle of the frames that
// clear the pit and one pressed on the last of them.
TEST(LevelSolverTest, ASolveKeepsTheLineInPlaceOnlyWhereSlipsFinishItMoreOften) {
    const solver::LevelTrial trial = FixtureTrial();
    constexpr int hold = 25;
    const auto jump = [](int press) {
        engine::TouchPlan plan;
        plan.Add({press, press + hold});
        return plan;
    };
    std::vector<int> clears;
    for (int press = 170; press <= 230; ++press) {
        if (trial.Run(jump(press)).finished()) {
            clears.push_back(press);
        }
    }
    ASSERT_GE(clears.size(), 10u);
    const engine::TouchPlan middle = jump(clears[clears.size() / 2]);
    const engine::TouchPlan edge = jump(clears.back());
    const int stars = trial.Run(middle).stars;
    ASSERT_EQ(trial.Run(edge).stars, stars);

    constexpr int k = 3;
    constexpr int runs = 12;
    const std::uint32_t seed = solver::LevelSeed("fixture");
    EXPECT_TRUE(solver::LineInPlaceIsSteadier(trial, middle, edge, stars, k, runs, seed));
    EXPECT_FALSE(solver::LineInPlaceIsSteadier(trial, edge, middle, stars, k, runs, seed));
    EXPECT_FALSE(solver::LineInPlaceIsSteadier(trial, middle, middle, stars, k, runs, seed)) << "a tie";
    EXPECT_FALSE(solver::LineInPlaceIsSteadier(trial, {}, edge, stars, k, runs, seed)) << "dies in the pit";
    EXPECT_FALSE(solver::LineInPlaceIsSteadier(trial, middle, edge, stars + 1, k, runs, seed))
        << "fewer stars than the new line";
}

} // namespace
