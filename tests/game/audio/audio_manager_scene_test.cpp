// The audio manager in the game's own scenes: made once per run by the splash scene, with the game's
// clips, whichever scene the run goes on to.

#include "game/audio/audio_manager.hpp"

#include "engine/audio/audio.hpp"
#include "engine/audio/sound_measures.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/scenes/scene_list.hpp"

#include <gtest/gtest.h>

#include "scratch.hpp"
#include "shipped_content.hpp"
#include <filesystem>
#include <vector>

namespace game {
namespace {

class AudioManagerSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::ClearRecent();
        test::UseShippedContent();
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

// A level's worth of the game's own sounds through the manager, rendered on a loopback device exactly as
// mixed, or through the output limiter as the system's device plays them.
std::vector<float> RenderLevelMix(bool limiter) {
    engine::World world;
    RegisterScenes(world);
    engine::Audio& audio = world.Get<engine::Audio>();
    EXPECT_TRUE(audio.OpenLoopback(sound_test::kRate, limiter));
    EXPECT_TRUE(world.LoadFirstScene());
    // The splash stays: the main menu's music would take over from the cues below.
    world.FindObjectOfType<SceneController>()->StopAllRoutines();
    audio.WaitForLoads();
    AudioManager& m = *world.FindObjectOfType<AudioManager>();
    m.SoundOnOff(1);
    m.PlayLevelMusic(0, true);
    struct Cue {
        double at;
        void (*play)(AudioManager&);
    };
    const Cue cues[] = {
        // A row of coins one unit apart, run through at 4.7 units a second.
        {6.00, [](AudioManager& a) { a.PlayCoinEffect(); }},
        {6.21, [](AudioManager& a) { a.PlayCoinEffect(); }},
        {6.42, [](AudioManager& a) { a.PlayCoinEffect(); }},
        {6.63, [](AudioManager& a) { a.PlayCoinEffect(); }},
        {6.70, [](AudioManager& a) { a.PlayJumpEffect(); }},
        {6.90, [](AudioManager& a) { a.PlayBrickHitEffect(); }},
        {6.90, [](AudioManager& a) { a.PlayCoinEffect(); }},
        {7.00, [](AudioManager& a) { a.PlayStarEffect(); }},
        {7.20, [](AudioManager& a) { a.PlayGroundedEffect(); }},
        {7.40, [](AudioManager& a) { a.PlayEnemyHit(); }},
        {7.50, [](AudioManager& a) { a.PlayCoinArrowEffect(); }},
        {7.60, [](AudioManager& a) { a.PlaySpecialJumpEffect(); }},
        {7.70, [](AudioManager& a) { a.PlayThreeStarEffect(); }},
        {8.00, [](AudioManager& a) { a.PlayLevelEndEffect(); }},
        {8.00, [](AudioManager& a) { a.StopMusic(1.25f); }},
    };
    std::size_t next = 0;
    for (int frame = 0; frame < 600; ++frame) {
        const double t = world.time().time;
        for (; next < std::size(cues) && cues[next].at <= t + 1e-6; ++next) {
            cues[next].play(m);
        }
        // Foot steps while running, as the run animation raises them.
        if (t >= 5.5 && t < 8.0 && frame % 8 == 0) {
            (frame % 16 == 0) ? m.PlayerFootStepLeftEffect() : m.PlayerFootStepRightEffect();
        }
        world.Step(1.0f / 60.0f);
    }
    return audio.captured();
}

// Written to the build folder to listen to. Overlapping cues at their set levels can pass full scale for
// a moment; what the device plays never does, and the music alone is left as it is.
TEST_F(AudioManagerSceneTest, TheGamesSoundsMixedAtTheirLevelsPlayWithoutClipping) {
    const std::vector<float> mixed = RenderLevelMix(false);
    const std::vector<float> played = RenderLevelMix(true);
    const std::filesystem::path folder = test::ScratchDir();
    engine::WavFile::Write(folder / "audio_manager_level_mix.wav", mixed, sound_test::kRate);
    engine::WavFile::Write(folder / "audio_manager_level_played.wav", played, sound_test::kRate);
    RecordProperty("mixedPeak", std::to_string(sound_test::Peak(mixed)));

    EXPECT_LE(sound_test::Peak(played), 1.0);
    const double music = sound_test::Rms(sound_test::Window(mixed, 5.0, 5.9));
    EXPECT_GT(music, 0.01);
    EXPECT_NEAR(sound_test::Rms(sound_test::Window(played, 5.0, 5.9)), music, 0.01 * music);
    // The cues stand out of the music.
    EXPECT_GT(sound_test::Peak(sound_test::Window(played, 6.0, 8.0)),
              2.0 * sound_test::Peak(sound_test::Window(played, 5.0, 5.9)));
}

} // namespace
} // namespace game
