// The level-end announcer as the main camera comes upon it: the music fades out at once and the level-end
// sound follows a second later, each time it comes into view.

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/audio/audio_manager_content.hpp"
#include "game/level/level_end_anouncer.hpp"

#include <gtest/gtest.h>

#include "shipped_content.hpp"

#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kMusicVolume = 0.3f; // the level music's

class LevelEndAnouncerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseShippedContent();
        game::AudioManager& manager = game::AddAudioManager(world);
        world.Get<engine::Audio>().WaitForLoads();
        // The manager's sources in the order it makes them: the music, two foot steps, then the coins.
        std::vector<engine::AudioSource*> sources;
        manager.sceneObject().GetBehaviours(sources);
        music = sources.at(0);
        firstCoin = sources.at(3);

        camera = &world.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddBehaviour<engine::Camera>().orthographicSize = 5.625f;
        LookAway();
        auto& arch = world.CreateObject("LevelEnd");
        arch.SetPosition({226, 3, 0});
        arch.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Plain({1, 2}));
        arch.AddBehaviour<game::LevelEndAnouncer>();
        world.Step(kDt);
    }

    void LookAtArch() { camera->SetPosition({222, 5, -10}); }
    void LookAway() { camera->SetPosition({190, 5, -10}); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world.Step(kDt);
        }
    }

    // Comes upon the arch with the music playing: the fade is under way a frame later, the level-end
    // sound not until a second after the sighting.
    void ExpectAnnouncement() {
        music->SetVolume(kMusicVolume);
        ASSERT_FALSE(firstCoin->isPlaying());
        LookAtArch();
        Step(); // seen at the end of this frame
        Step();
        EXPECT_LT(music->volume(), kMusicVolume);
        EXPECT_GT(music->volume(), 0.9f * kMusicVolume);
        Step(58); // 59 frames after the sighting
        EXPECT_FALSE(firstCoin->isPlaying());
        Step(); // 1 s
        EXPECT_TRUE(firstCoin->isPlaying());
        // Faded out over 1.25 s.
        Step(13);
        EXPECT_GT(music->volume(), 0.0f);
        Step(4);
        EXPECT_EQ(music->volume(), 0.0f);
    }

    engine::World world;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* firstCoin = nullptr;
    engine::SceneObject* camera = nullptr;
};

TEST_F(LevelEndAnouncerTest, FadesTheMusicAtOnceAndPlaysTheLevelEndSoundASecondLaterEachTimeItIsSeen) {
    ExpectAnnouncement();
    // Staying in view announces nothing more.
    Step(180);
    EXPECT_FALSE(firstCoin->isPlaying());
    music->SetVolume(kMusicVolume);
    Step(120);
    EXPECT_EQ(music->volume(), kMusicVolume);

    // Out of view and back (the runner respawned behind it): a second fade and a second sound.
    LookAway();
    Step(10);
    ExpectAnnouncement();
}

} // namespace
