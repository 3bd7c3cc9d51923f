// A level played from a desktop: a game controller plugged in while the level runs (SDL's virtual pad)
// jumps with A and pauses with Start, B resumes; a window that loses the focus pauses, as the pause
// button would; lost again while paused it stays paused, and lost before the runner is set up it opens
// nothing.

#include "game/player/rescue_level.hpp"

#include "engine/input/input.hpp"
#include "engine/input/sdl_input.hpp"
#include "game/level/level_manager.hpp"
#include "game/player/player_input.hpp"

#include <SDL.h>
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

TEST(DesktopControlsTest, LosingTheFocusPausesARunningLevel) {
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

TEST(DesktopControlsTest, AControllerPluggedInDuringTheLevelJumpsPausesAndResumes) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        test::RescueLevel level(FlatLevel(), engine::Vector3{2.0f, 1.0f, 0.0f}, std::vector<float>{0.5f});
        engine::SdlInput feed(level.world.Get<engine::Input>());
        const auto step = [&](int frames = 1) {
            for (int i = 0; i < frames; ++i) {
                SDL_PumpEvents();
                SDL_Event e;
                while (SDL_PollEvent(&e) != 0) {
                    feed.Feed(e, {1280, 720});
                }
                level.Step();
            }
        };
        level.StartLevel();
        step(10);
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* pad = SDL_JoystickOpen(index);
        step();
        ASSERT_EQ(feed.pads().count(), 1);
        const auto button = [&](SDL_GameControllerButton b, bool down) {
            SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
            step();
        };

        button(SDL_CONTROLLER_BUTTON_A, true);
        step(3);
        EXPECT_EQ(level.player->state(), game::PlayerState::Jump) << "A is the touch";
        button(SDL_CONTROLLER_BUTTON_A, false);
        button(SDL_CONTROLLER_BUTTON_START, true);
        button(SDL_CONTROLLER_BUTTON_START, false);
        game::LevelManager& manager = *level.levelManager;
        EXPECT_TRUE(manager.pauseMenu->activeSelf()) << "Start pauses";
        EXPECT_FALSE(level.player->started());
        button(SDL_CONTROLLER_BUTTON_B, true);
        button(SDL_CONTROLLER_BUTTON_B, false);
        EXPECT_FALSE(manager.pauseMenu->activeSelf()) << "B goes back to the run";
        EXPECT_TRUE(level.player->started());

        SDL_JoystickClose(pad);
        SDL_JoystickDetachVirtual(index);
    }
    SDL_Quit();
}

} // namespace
