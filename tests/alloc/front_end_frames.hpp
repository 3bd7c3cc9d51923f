#pragma once
// A fixture for the front end's allocation tests: the game from its first scene, through the splash and
// the start-up load, to the main menu, stepped with a fixed frame time; then frames whose heap
// allocations are counted.

#include "engine/audio/audio.hpp"
#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/scenes/scene_list.hpp"

#include <gtest/gtest.h>

#include "shipped_content.hpp"

long AllocationCount();

namespace game {

class FrontEndFrames : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::Log::SetEcho(false);
        test::UseShippedContent();
        RegisterScenes(world);
        ASSERT_TRUE(world.LoadFirstScene());
        // Splash, start-up load, the menu's fade and the first ads.
        Step(6 * 60);
        // The clips are read on worker threads, which allocate as they go.
        world.Get<engine::Audio>().WaitForLoads();
    }
    void TearDown() override {
        world.Get<engine::Audio>().WaitForLoads();
        engine::Content::SetRoots({});
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
        }
    }
    // Allocations made by `frames` frames.
    long Allocations(int frames) {
        const long before = AllocationCount();
        Step(frames);
        return AllocationCount() - before;
    }
    engine::World world;
};

} // namespace game
