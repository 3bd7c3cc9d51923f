// The audio manager on the loopback device: its set-up, the sound switch, the music fades, the rings of
// coin and effect sources, the one-shots and the foot steps, listened to on the rendered samples.

#include "game/audio/audio_manager.hpp"

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/sound_measures.hpp"
#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/scenes/scene_list.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace game {
namespace {

using engine::AudioClip;
using engine::AudioSource;
using sound_test::AmplitudeAt;

constexpr float kDt = 1.0f / 60.0f;
constexpr double kAmplitude = 0.5; // of every test clip

// Where set-up puts each source among the manager's audio sources.
enum SourceSlot { kMusic, kFootLeft, kFootRight, kCoin0, kCoin1, kCoin2, kEffect0, kEffect1, kEffect2 };

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        ASSERT_TRUE(audio.OpenLoopback(sound_test::kRate));
        CreateManager();
    }

    // A tone per clip, each at its own frequency so that the rendered samples tell them apart.
    AudioClip* Tone(double frequency, double seconds = 1.0) {
        return audio.CreateClip("tone", sound_test::Sine(frequency, seconds, kAmplitude));
    }

    // As the splash scene does: the clips and the mixer are set before the manager is created.
    void CreateManager() {
        engine::SceneObject& object = world.CreateObject("AudioManager");
        object.SetActive(false);
        manager = &object.AddBehaviour<AudioManager>();
        manager->mainLoop = Tone(200.0, 2.0);
        manager->tutorialMusicClip = Tone(250.0, 2.0);
        manager->levelClips = {Tone(300.0, 2.0), Tone(350.0, 2.0), Tone(400.0, 2.0), Tone(450.0, 2.0)};
        manager->buttonClickSfx = Tone(500.0);
        manager->popUpSfx = Tone(550.0);
        manager->coinSfx = Tone(600.0);
        manager->swooshSfx = Tone(650.0);
        manager->enemyHitSfx = Tone(700.0);
        manager->playerDeadSfx = Tone(750.0);
        manager->jumpSfx = Tone(800.0);
        manager->footLeftStepSfx = Tone(850.0);
        manager->footRightStepSfx = Tone(1000.0);
        manager->brickHitSfx = Tone(1100.0);
        manager->groundedSfx = Tone(1150.0);
        manager->specialJumpSfx = Tone(1200.0);
        manager->starSfx = Tone(1250.0);
        manager->threeStarSfx = Tone(1300.0);
        manager->levelEndSfx = Tone(1350.0);
        manager->coinArrowSfx = Tone(1400.0);
        mixer.ExposeVolume("volume", mixer.master());
        manager->aMixer = &mixer;
        object.SetActive(true);
        object.GetBehaviours(sources);
    }

    void Steps(int frames, float dt = kDt) {
        for (int i = 0; i < frames; ++i) {
            world.Step(dt);
        }
    }
    AudioSource& Source(SourceSlot slot) { return *sources.at(slot); }
    float MixerVolume() const {
        float db = 1.0f;
        EXPECT_TRUE(mixer.GetFloat("volume", db));
        return db;
    }
    // The amplitude of a clip's tone heard over the last `seconds` of the capture.
    double HeardLast(double frequency, double seconds) const {
        const double end = static_cast<double>(audio.captured().size()) / sound_test::kRate;
        return AmplitudeAt(sound_test::Window(audio.captured(), end - seconds, end), frequency);
    }

    engine::World world;
    engine::Audio& audio = world.Get<engine::Audio>();
    engine::AudioMixer& mixer = audio.CreateMixer("GameMixer");
    AudioManager* manager = nullptr;
    std::vector<AudioSource*> sources;
};

TEST_F(AudioManagerTest, SetUpMakesTheSourcesWithTheirSettingsAndAPersistentSilentManager) {
    struct Expected {
        const char* source;
        AudioClip* clip;
        float volume;
        float pitch;
        int priority;
        bool loop;
    };
    const Expected expected[] = {
        {"music", nullptr, 1.0f, 1.0f, 1, true},
        {"left foot step", manager->footLeftStepSfx, 0.05f, 1.0f, 5, false},
        {"right foot step", manager->footRightStepSfx, 0.05f, 0.95f, 5, false},
        {"coin 0", manager->coinSfx, 1.0f, 1.0f, 2, false},
        {"coin 1", manager->coinSfx, 1.0f, 1.0f, 2, false},
        {"coin 2", manager->coinSfx, 1.0f, 1.0f, 2, false},
        {"effect 0", nullptr, 0.5f, 1.0f, 3, false},
        {"effect 1", nullptr, 0.5f, 1.0f, 3, false},
        {"effect 2", nullptr, 0.5f, 1.0f, 3, false},
    };
    ASSERT_EQ(sources.size(), std::size(expected));
    for (std::size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(expected[i].source);
        const AudioSource& s = *sources[i];
        EXPECT_EQ(s.clip(), expected[i].clip);
        EXPECT_FLOAT_EQ(s.volume(), expected[i].volume);
        EXPECT_FLOAT_EQ(s.pitch(), expected[i].pitch);
        EXPECT_EQ(s.priority(), expected[i].priority);
        EXPECT_EQ(s.loop(), expected[i].loop);
        EXPECT_FALSE(s.playOnAwake());
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(s.outputAudioMixerGroup(), &mixer.master());
    }
    EXPECT_EQ(MixerVolume(), -80.0f);
    EXPECT_TRUE(manager->sceneObject().isPersistent());
}

TEST_F(AudioManagerTest, TheSoundSwitchSetsTheMixerToFullOrSilent) {
    struct Case {
        int soundOn;
        float db;
    };
    for (const Case& c : {Case{1, 0.0f}, Case{0, -80.0f}, Case{5, 0.0f}, Case{-1, -80.0f}}) {
        manager->SoundOnOff(c.soundOn);
        EXPECT_EQ(MixerVolume(), c.db) << "soundOn " << c.soundOn;
    }
    // Listened to: a jump at -80 dB after set-up is silent, after SoundOnOff(1) it sounds at 0.5.
    manager->SoundOnOff(0);
    manager->PlayJumpEffect();
    Steps(15);
    EXPECT_EQ(sound_test::Peak(sound_test::Window(audio.captured(), 0.0, 0.25)), 0.0);
    manager->SoundOnOff(1);
    Steps(15);
    EXPECT_NEAR(HeardLast(800.0, 0.2), 0.5 * kAmplitude, 0.002);
}

TEST_F(AudioManagerTest, LevelMusicFadesInToItsVolumeInAboutFiveSecondsAndLoops) {
    manager->SoundOnOff(1);
    manager->PlayLevelMusic(2, true);
    AudioSource& music = Source(kMusic);
    Steps(1);
    EXPECT_EQ(music.clip(), manager->levelClips[2]);
    EXPECT_TRUE(music.loop());
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(music.volume(), 0.3f / 300.0f);

    int frames = 1;
    float last = music.volume();
    while (music.volume() < 0.3f && frames < 1000) {
        Steps(1);
        ++frames;
        EXPECT_GT(music.volume(), last);
        last = music.volume();
    }
    EXPECT_NEAR(frames * kDt, 5.0, 2 * kDt);
    Steps(5);
    EXPECT_EQ(music.volume(), 0.3f);
    // Rendered: a straight ramp, then the level held while the 2 s clip loops on.
    EXPECT_NEAR(AmplitudeAt(sound_test::Window(audio.captured(), 2.4, 2.6), 400.0), 0.15 * kAmplitude, 0.003);
    Steps(120);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_NEAR(HeardLast(400.0, 1.0), 0.3 * kAmplitude, 0.002);
}

TEST_F(AudioManagerTest, AMusicStartLetsTheOldTrackPlayOneMoreFrameThenRestartsFromSilence) {
    manager->PlayMenuMusic();
    Steps(400);
    AudioSource& music = Source(kMusic);
    EXPECT_EQ(music.clip(), manager->mainLoop);
    EXPECT_EQ(music.volume(), 0.15f);
    manager->PlayTutorialMusic();
    EXPECT_EQ(music.clip(), manager->mainLoop);
    EXPECT_EQ(music.volume(), 0.15f);
    Steps(1);
    EXPECT_EQ(music.clip(), manager->tutorialMusicClip);
    EXPECT_FLOAT_EQ(music.volume(), 0.2f / 300.0f);
    Steps(400);
    EXPECT_EQ(music.volume(), 0.2f);
    EXPECT_TRUE(music.loop()); // the menu and tutorial music leave looping as it is
}

TEST_F(AudioManagerTest, AOneSecondFadeOutAtSteadyFramesReachesSilenceIn50FramesAndPlaysOn) {
    constexpr float kFrame = 0.02f;
    manager->SoundOnOff(1);
    manager->PlayLevelMusic(0, true);
    Steps(300, kFrame);
    AudioSource& music = Source(kMusic);
    ASSERT_EQ(music.volume(), 0.3f);

    manager->StopMusic(1.0f);
    for (int frame = 1; frame <= 50; ++frame) {
        Steps(1, kFrame);
        EXPECT_NEAR(music.volume(), 0.3f - 0.006f * frame, 1e-6f) << "frame " << frame;
    }
    EXPECT_EQ(music.volume(), 0.0f);
    Steps(50, kFrame);
    EXPECT_EQ(music.volume(), 0.0f);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.clip(), manager->levelClips[0]);
    EXPECT_EQ(sound_test::Peak(sound_test::Window(audio.captured(), 7.05, 8.0)), 0.0);
}

TEST_F(AudioManagerTest, AStopDuringTheFadeInFadesOutFromTheVolumeReached) {
    manager->PlayLevelMusic(1, true);
    AudioSource& music = Source(kMusic);
    while (music.volume() < 0.1f) {
        Steps(1);
    }
    const float reached = music.volume();
    manager->StopMusic(1.0f);
    Steps(1);
    EXPECT_NEAR(music.volume(), reached - reached / 60.0f, 1e-6f);
    int frames = 1;
    while (music.volume() > 0.0f && frames < 1000) {
        Steps(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1);
    Steps(30);
    EXPECT_EQ(music.volume(), 0.0f); // the cancelled fade-in does not come back
}

TEST_F(AudioManagerTest, AStoppedClockHoldsTheFadesUntilTimeMoves) {
    AudioSource& music = Source(kMusic);
    manager->PlayLevelMusic(3, true);
    Steps(20, 0.0f);
    EXPECT_EQ(music.clip(), manager->levelClips[3]);
    EXPECT_EQ(music.volume(), 0.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(music.volume(), 0.3f / 300.0f);
    Steps(400);
    EXPECT_EQ(music.volume(), 0.3f);

    manager->StopMusic(1.0f);
    Steps(20, 0.0f);
    EXPECT_EQ(music.volume(), 0.3f);
    Steps(62);
    EXPECT_EQ(music.volume(), 0.0f);
}

TEST_F(AudioManagerTest, QuickCoinCuesPlayOnThreeSourcesAndDropTheFourth) {
    // A cue every other frame; the coin clip lasts 1 s (60 frames).
    for (int cue = 0; cue < 4; ++cue) {
        manager->PlayCoinEffect();
        Steps(2);
    }
    EXPECT_TRUE(Source(kCoin0).isPlaying());
    EXPECT_TRUE(Source(kCoin1).isPlaying());
    EXPECT_TRUE(Source(kCoin2).isPlaying());
    // The fourth cue (frame 6) did not restart the first coin source: it ends at frame 60.
    Steps(51);
    EXPECT_TRUE(Source(kCoin0).isPlaying());
    Steps(2);
    EXPECT_FALSE(Source(kCoin0).isPlaying());
    EXPECT_TRUE(Source(kCoin1).isPlaying());
    // The next cue plays on the first coin source again; the one after finds the second still busy.
    manager->PlayCoinEffect();
    manager->PlayCoinEffect();
    Steps(2);
    EXPECT_TRUE(Source(kCoin0).isPlaying());
    EXPECT_FALSE(Source(kCoin1).isPlaying()); // ended at frame 62: it was not restarted
    manager->PlayCoinEffect();
    EXPECT_TRUE(Source(kCoin1).isPlaying());
}

TEST_F(AudioManagerTest, QuickEffectCuesWalkTheRingAndTheFourthRestartsTheFirst) {
    manager->SoundOnOff(1);
    manager->PlayJumpEffect();
    manager->PlaySwooshEffect();
    manager->PlayEnemyHit();
    Steps(30);
    manager->PlayPopUpEffect();
    EXPECT_EQ(Source(kEffect0).clip(), manager->popUpSfx);
    EXPECT_EQ(Source(kEffect1).clip(), manager->swooshSfx);
    EXPECT_EQ(Source(kEffect2).clip(), manager->enemyHitSfx);
    Steps(15);
    EXPECT_LT(HeardLast(800.0, 0.2), 0.002); // the jump was cut off
    EXPECT_NEAR(HeardLast(550.0, 0.2), 0.5 * kAmplitude, 0.002);
    EXPECT_NEAR(HeardLast(650.0, 0.2), 0.5 * kAmplitude, 0.002);
    EXPECT_NEAR(HeardLast(700.0, 0.2), 0.5 * kAmplitude, 0.002);
}

TEST_F(AudioManagerTest, EffectCuesFarApartShareTheFirstEffectSource) {
    manager->ButtonClick();
    Steps(90);
    manager->PlayBrickHitEffect();
    EXPECT_EQ(Source(kEffect0).clip(), manager->brickHitSfx);
    EXPECT_TRUE(Source(kEffect0).isPlaying());
    EXPECT_FALSE(Source(kEffect1).isPlaying());
    EXPECT_EQ(Source(kEffect1).clip(), nullptr);
}

TEST_F(AudioManagerTest, TheStarIsAOneShotThatLeavesTheEffectSourceClipAlone) {
    manager->SoundOnOff(1);
    manager->ButtonClick();
    Steps(90);
    manager->PlayStarEffect();
    Steps(15);
    EXPECT_EQ(Source(kEffect0).clip(), manager->buttonClickSfx);
    EXPECT_NEAR(HeardLast(1250.0, 0.2), 0.5 * kAmplitude, 0.002);
    EXPECT_LT(HeardLast(500.0, 0.2), 0.002);

    // While the first effect source plays, the star goes to the next one, whose clip stays empty, and
    // the jump goes on unbroken.
    Steps(60);
    manager->PlayJumpEffect();
    manager->PlayStarEffect();
    Steps(15);
    EXPECT_EQ(Source(kEffect0).clip(), manager->jumpSfx);
    EXPECT_EQ(Source(kEffect1).clip(), nullptr);
    EXPECT_TRUE(Source(kEffect1).isPlaying());
    EXPECT_NEAR(HeardLast(800.0, 0.2), 0.5 * kAmplitude, 0.002);
}

TEST_F(AudioManagerTest, TheLevelEndSoundsAtAFifthOnTheFirstCoinSourceOverItsCoin) {
    manager->SoundOnOff(1);
    manager->PlayCoinEffect();
    Steps(6);
    manager->PlayLevelEndEffect();
    Steps(15);
    EXPECT_EQ(Source(kCoin0).clip(), manager->coinSfx);
    EXPECT_NEAR(HeardLast(1350.0, 0.2), 0.2 * kAmplitude, 0.002);
    EXPECT_NEAR(HeardLast(600.0, 0.2), kAmplitude, 0.003);
    // The coin ring is where it was: the next coin goes to the second coin source.
    manager->PlayCoinEffect();
    EXPECT_TRUE(Source(kCoin1).isPlaying());
    Steps(1);
}

// The level-end sound (1.9 s, as shipped) is a one-shot on the first coin source; the five coins taken
// while it plays, one every 0.4 s, are all heard over it on the coin sources in turn.
TEST_F(AudioManagerTest, CoinsCollectedWhileTheLevelEndSoundPlaysAreHeard) {
    manager->SoundOnOff(1);
    manager->levelEndSfx = Tone(1350.0, 1.9);
    manager->PlayLevelEndEffect();
    constexpr int kFirstCue = 6; // frames
    constexpr int kGap = 24;     // 0.4 s; each coin lasts 1 s
    constexpr int kCues = 5;
    Steps(kFirstCue);
    for (int cue = 0; cue < kCues; ++cue) {
        manager->PlayCoinEffect();
        Steps(kGap);
    }
    Steps(60);
    const auto heard = [&](double from, double to, double frequency) {
        return AmplitudeAt(sound_test::Window(audio.captured(), from, to), frequency);
    };
    for (int cue = 0; cue < kCues; ++cue) {
        SCOPED_TRACE(cue);
        const double at = (kFirstCue + kGap * cue) * static_cast<double>(kDt);
        // This cue's coin is heard (with the one before it where that still sounds) ...
        EXPECT_GT(heard(at + 0.22, at + 0.38, 600.0), 0.9 * kAmplitude);
        // ... and where the earlier ones have ended, it sounds on its own at full level.
        if (cue == kCues - 1) {
            EXPECT_NEAR(heard(at + 0.62, at + 0.98, 600.0), kAmplitude, 0.003);
        }
    }
    // The level-end sound is not cut off by the coins.
    EXPECT_NEAR(heard(0.02, 0.1, 1350.0), 0.2 * kAmplitude, 0.01);
    EXPECT_NEAR(heard(1.2, 1.8, 1350.0), 0.2 * kAmplitude, 0.01);
}

// A one-shot mixed over an effect source does not make it busy: the next effect cue plays its clip
// there, over the one-shot, instead of moving on to the next source.
TEST_F(AudioManagerTest, AnEffectCueTakesAnIdleSourceThatOnlyCarriesAOneShot) {
    manager->SoundOnOff(1);
    manager->ButtonClick();
    Steps(90); // the click has ended
    manager->PlayStarEffect();
    Steps(15);
    manager->PlayJumpEffect();
    Steps(15);
    EXPECT_EQ(Source(kEffect0).clip(), manager->jumpSfx);
    EXPECT_EQ(Source(kEffect1).clip(), nullptr);
    EXPECT_NEAR(HeardLast(800.0, 0.2), 0.5 * kAmplitude, 0.002);
    EXPECT_NEAR(HeardLast(1250.0, 0.2), 0.5 * kAmplitude, 0.002); // the star goes on under the jump

    // Once the star has ended the source is as idle as before it: the next cue stays there too.
    Steps(60);
    manager->PlayEnemyHit();
    EXPECT_EQ(Source(kEffect0).clip(), manager->enemyHitSfx);
    EXPECT_EQ(Source(kEffect1).clip(), nullptr);
}

TEST_F(AudioManagerTest, TheRightFootStepSoundsPitchedAt095AndBothStepsAtAVolumeOf005) {
    manager->SoundOnOff(1);
    manager->PlayerFootStepRightEffect();
    Steps(30);
    const auto right = sound_test::Window(audio.captured(), 0.05, 0.45);
    EXPECT_NEAR(sound_test::ZeroCrossingFrequency(right), 950.0, 1.0);
    EXPECT_NEAR(sound_test::Peak(right), 0.05 * kAmplitude, 0.001);

    Steps(40); // the right step has ended
    audio.ClearCaptured();
    manager->PlayerFootStepLeftEffect();
    Steps(30);
    const auto left = sound_test::Window(audio.captured(), 0.05, 0.45);
    EXPECT_NEAR(sound_test::ZeroCrossingFrequency(left), 850.0, 1.0);
    EXPECT_NEAR(sound_test::Peak(left), 0.05 * kAmplitude, 0.001);
}

TEST_F(AudioManagerTest, EveryCuePlaysItsClipAtItsLevel) {
    struct Cue {
        const char* name;
        void (*play)(AudioManager&);
        double frequency;
        double level;
    };
    const Cue cues[] = {
        {"ButtonClick", [](AudioManager& m) { m.ButtonClick(); }, 500.0, 0.5},
        {"PlayPopUpEffect", [](AudioManager& m) { m.PlayPopUpEffect(); }, 550.0, 0.5},
        {"PlaySwooshEffect", [](AudioManager& m) { m.PlaySwooshEffect(); }, 650.0, 0.5},
        {"PlayEnemyHit", [](AudioManager& m) { m.PlayEnemyHit(); }, 700.0, 0.5},
        {"PlayerDeadEffect", [](AudioManager& m) { m.PlayerDeadEffect(); }, 750.0, 0.5},
        {"PlayJumpEffect", [](AudioManager& m) { m.PlayJumpEffect(); }, 800.0, 0.5},
        {"PlaySpecialJumpEffect", [](AudioManager& m) { m.PlaySpecialJumpEffect(); }, 1200.0, 0.5},
        {"PlayGroundedEffect", [](AudioManager& m) { m.PlayGroundedEffect(); }, 1150.0, 0.5},
        {"PlayBrickHitEffect", [](AudioManager& m) { m.PlayBrickHitEffect(); }, 1100.0, 0.5},
        {"PlayThreeStarEffect", [](AudioManager& m) { m.PlayThreeStarEffect(); }, 1300.0, 0.5},
        {"PlayCoinArrowEffect", [](AudioManager& m) { m.PlayCoinArrowEffect(); }, 1400.0, 0.5},
        {"PlayStarEffect", [](AudioManager& m) { m.PlayStarEffect(); }, 1250.0, 0.5},
        {"PlayCoinEffect", [](AudioManager& m) { m.PlayCoinEffect(); }, 600.0, 1.0},
        {"PlayLevelEndEffect", [](AudioManager& m) { m.PlayLevelEndEffect(); }, 1350.0, 0.2},
        {"PlayerFootStepLeftEffect", [](AudioManager& m) { m.PlayerFootStepLeftEffect(); }, 850.0, 0.05},
        {"PlayerFootStepRightEffect", [](AudioManager& m) { m.PlayerFootStepRightEffect(); }, 950.0, 0.05},
    };
    manager->SoundOnOff(1);
    for (const Cue& cue : cues) {
        SCOPED_TRACE(cue.name);
        cue.play(*manager);
        Steps(15);
        EXPECT_NEAR(HeardLast(cue.frequency, 0.2), cue.level * kAmplitude, 0.002);
        Steps(70); // every clip has ended
        EXPECT_LT(HeardLast(cue.frequency, 0.2), 1e-4);
    }
}

TEST_F(AudioManagerTest, ACueWhoseClipIsStillLoadingPlaysNothing) {
    manager->jumpSfx = audio.LoadClip("audio/not_read_yet.wav");
    manager->PlayJumpEffect();
    EXPECT_FALSE(Source(kEffect0).isPlaying());
    audio.WaitForLoads();
}

} // namespace
} // namespace game
