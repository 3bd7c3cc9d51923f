// The audio manager in the game's own scenes: made once per run by the splash scene, with the game's
// clips, whichever scene the run goes on to.

#include "game/audio/audio_manager.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/scenes/scene_list.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace game {
namespace {

class AudioManagerSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::ClearRecent();
        // The shipped content, then the sounds made by the build.
        engine::Content::SetRoots({std::filesystem::path(SEASONS_SOURCE_DIR) / "content",
                                   std::filesystem::path(SEASONS_BINARY_DIR) / "content"});
        RegisterScenes(world);
    }
    void TearDown() override {
        world.Get<engine::Audio>().WaitForLoads();
        engine::Content::SetRoots({});
        SceneController::currentAct = 0;
        SceneController::currentLevel = 0;
    }
    std::vector<AudioManager*> Managers() const {
        std::vector<AudioManager*> found;
        world.FindObjectsOfType(found);
        return found;
    }

    engine::World world;
};

TEST_F(AudioManagerSceneTest, TheSplashSceneMakesOneManagerForTheWholeRunAlsoOnADirectStart) {
    ASSERT_TRUE(world.LoadFirstScene());
    world.Step(1.0f / 60.0f);
    // As with --scene Level23, then back to the menu.
    PrepareDirectStart("Level23");
    world.LoadScene("Level23");
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    ASSERT_EQ(world.activeScene().name, "Level23");
    const std::vector<AudioManager*> managers = Managers();
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_TRUE(managers[0]->sceneObject().isPersistent());
    world.LoadScene("MainMenuScene");
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Managers(), managers);
}

TEST_F(AudioManagerSceneTest, EveryClipOfTheManagerIsReadFromTheGamesSounds) {
    ASSERT_TRUE(world.LoadFirstScene());
    world.Get<engine::Audio>().WaitForLoads();
    const AudioManager& m = *Managers().at(0);
    const engine::AudioClip* clips[] = {
        m.mainLoop,         m.tutorialMusicClip, m.buttonClickSfx, m.popUpSfx,       m.coinSfx,
        m.swooshSfx,        m.enemyHitSfx,       m.playerDeadSfx,  m.jumpSfx,        m.footLeftStepSfx,
        m.footRightStepSfx, m.brickHitSfx,       m.groundedSfx,    m.specialJumpSfx, m.starSfx,
        m.threeStarSfx,     m.levelEndSfx,       m.coinArrowSfx,
    };
    for (const engine::AudioClip* clip : clips) {
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->ready()) << clip->name();
        EXPECT_GT(clip->length(), 0.0) << clip->name();
    }
    ASSERT_EQ(m.levelClips.size(), 4u);
    for (const engine::AudioClip* clip : m.levelClips) {
        EXPECT_TRUE(clip->ready()) << clip->name();
        EXPECT_GT(clip->length(), 5.0) << clip->name(); // a music loop, not an effect
    }
    for (const auto& line : engine::Log::Recent()) {
        EXPECT_NE(line.level, engine::Log::Level::Error) << line.text;
    }
}

} // namespace
} // namespace game
