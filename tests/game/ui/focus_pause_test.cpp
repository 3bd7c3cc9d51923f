// A level whose window loses the focus pauses, as its pause button would; one that loses it again while
// paused stays paused, and one that loses it before the runner is set up opens nothing.

#include "game/player/rescue_level.hpp"

#include "engine/input/input.hpp"
#include "game/level/level_manager.hpp"
#include "game/player/player_input.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> FlatLevel() {
    std::vector<std::string> rows(7, std::string(60, ' '));
    rows.push_back(std::string(60, '#'));
    return rows;
}

TEST(FocusPauseTest, LosingTheFocusPausesARunningLevel) {
    test::RescueLevel level(FlatLevel(), engine::Vector3{2.0f, 1.0f, 0.0f}, std::vector<float>{0.5f});
    engine::Input& input = level.world.Get<engine::Input>();
    // Before the runner is set up there is no run to pause.
    input.QueueFocusLost();
    level.Step();
    level.StartLevel();
    game::LevelManager& manager = *level.levelManager;
    EXPECT_FALSE(manager.pauseMenu->activeSelf());
    ASSERT_TRUE(level.player->started());

    level.Step(10);
    input.QueueFocusLost();
    level.Step();
    EXPECT_TRUE(manager.pauseMenu->activeSelf());
    EXPECT_FALSE(level.player->started());
    EXPECT_EQ(level.world.time().timeScale, 0.0f);
    // Lost again while paused: still paused.
    input.QueueFocusLost();
    level.Step(2);
    EXPECT_TRUE(manager.pauseMenu->activeSelf());
    EXPECT_FALSE(level.player->started());
}

} // namespace
