/*
 * Checks the scene controller in a world of empty scenes, without the game's content: a single
 * load changes the scene within one frame, the controller survives it, and its flag follows the
 * last call.
 */
#include "game/frontend/scene_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

// Two bare scenes: enough to see which scene a change of scene leads to.
class SceneControllerInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        for (const char* name : {"Splash", "MainMenuScene", "Level11"}) {
            engine::SceneDefinition def;
            def.name = name;
            world.RegisterScene(def);
        }
    }
    engine::World world;
};

TEST_F(SceneControllerInterfaceTest, LoadSceneSingleReplacesTheSceneAtTheEndOfTheFrameAndKeepsItsFlag) {
    // Made by hand here, as these bare scenes hold no objects.
    world.CreateObject("SceneController").AddBehaviour<SceneController>();
    SceneController* controller = world.FindObjectOfType<SceneController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->sceneObject().isPersistent());

    controller->LoadSceneSingle("Level11", true);
    EXPECT_TRUE(controller->activateLevelSelectionMenu);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(world.activeScene().name, "Level11");
    // The same pointer as before shows that the controller was kept, not made again, when its
    // scene was replaced.
    EXPECT_EQ(world.FindObjectOfType<SceneController>(), controller);

    controller->LoadSceneSingle("Level11", false);
    EXPECT_FALSE(controller->activateLevelSelectionMenu);
}

} // namespace
} // namespace game
