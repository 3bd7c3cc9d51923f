// Audio sources on the loopback device: levels, pitch, play and stop, loops, one-shots over the source's
// clip, voices running short; and the same timing on the software clock when there is no device.

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/sound_measures.hpp"
#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include "scratch.hpp"
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;
using sound_test::AmplitudeAt;
using sound_test::Sine;
using sound_test::Window;

// Plays generated sine tones through audio sources in a small world, steps that world a frame at a
// time, and checks what isPlaying reports. Where a loopback device is open, it also measures the
// captured samples. The base fixture owns the world and has no device open, so its tests run on
// the software clock until one opens a device itself. One derived fixture opens the loopback
// before the first step, which lines up world time and capture time until the capture is cleared.
// Another puts real WAV files in a scratch folder to test loading.
constexpr float kDt = 1.0f / 60.0f;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }

    // Steps the world until `seconds` of game time have passed since the start.
    void RunUntil(double seconds) {
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // cost an extra frame. The target is absolute, so a time already passed runs no steps at
        // all.
        while (world.time().time < seconds - 1e-6) {
            world.Step(kDt);
        }
    }
    AudioSource& NewSource() { return world.CreateObject("Speaker").AddBehaviour<AudioSource>(); }
    AudioClip* Tone(double frequency, double seconds) {
        return audio.CreateClip("tone", Sine(frequency, seconds));
    }
    // Times count from the start of the capture, which is not the world's start after
    // ClearCaptured or a late OpenLoopback. The result is a view into the capture buffer, so take
    // it after the steps it covers and use it before stepping again.
    std::span<const float> Heard(double from, double to) const { return Window(audio.captured(), from, to); }

    engine::World world;
    // Must stay below `world`, since members are initialised in the order they are declared.
    Audio& audio = world.Get<Audio>();
};

class LoopbackTest : public AudioSourceTest {
protected:
    void SetUp() override {
        AudioSourceTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test here
        // measures an empty capture.
        ASSERT_TRUE(audio.OpenLoopback(sound_test::kRate));
        // Gives the master group's volume the name that the tests pass to SetFloat.
        mixer.ExposeVolume("volume", mixer.master());
    }
    engine::AudioMixer& mixer = audio.CreateMixer("Mixer");
};

TEST_F(LoopbackTest, LevelIsVolumeTimesOneShotScaleTimesMixer) {
    struct Case {
        float volume;
        float oneShotScale; // 0: the source's own clip
        float mixerDb;
        double level; // of the clip's own amplitude
    };
    // The decibels turn into a factor of 10^(dB/20): -6.0206 halves and 12.041 multiplies by four.
    // So volume 0.25 at 12.041 dB gives 0.25 * 4 = 1.0, and volume 0.8 with scale 1 at -6.0206 dB
    // gives 0.8 * 1 * 0.5 = 0.4.
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 1.0},     {0.5f, 0.0f, 0.0f, 0.5},   {1.0f, 0.0f, -6.0206f, 0.5},
        {0.25f, 0.0f, 12.041f, 1.0}, {0.5f, 0.2f, 0.0f, 0.1},   {0.8f, 1.0f, -6.0206f, 0.4},
        {1.0f, 0.0f, -80.0f, 0.0},   {1.0f, 1.0f, -80.0f, 0.0},
    };
    // Twice as long as the half second that a case runs, so the tone cannot end inside the
    // measured window.
    AudioClip* tone = Tone(1000.0, 1.0);
    AudioSource& source = NewSource();
    source.SetOutputAudioMixerGroup(mixer.FindMatchingGroups("Master")[0]);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "volume " << c.volume << ", one-shot scale " << c.oneShotScale
                                          << ", mixer " << c.mixerDb << " dB");
        // Restarts capture time at zero, so the same window fits each case although the world's
        // clock runs on.
        audio.ClearCaptured();
        source.SetVolume(c.volume);
        mixer.SetFloat("volume", c.mixerDb);
        if (c.oneShotScale > 0.0f) {
            source.PlayOneShot(tone, c.oneShotScale);
        } else {
            source.SetClip(tone);
            source.Play();
        }
        for (int i = 0; i < 30; ++i) {
            world.Step(kDt);
        }
        // The tone has half a second left here and would otherwise sound into the next case's
        // capture.
        source.Stop();
        const auto heard = Heard(0.1, 0.5);
        // The test tone has an amplitude of 0.5 itself, hence the factor.
        EXPECT_NEAR(AmplitudeAt(heard, 1000.0), 0.5 * c.level, 0.002);
        // -80 dB taken as a plain factor would leave 0.0001 of the tone, which the tolerance above
        // lets through. The exact check demands true silence at that setting.
        if (c.level == 0.0) {
            EXPECT_EQ(sound_test::Peak(heard), 0.0);
        }
    }
}

TEST_F(LoopbackTest, MixerChangesReachWhatIsAlreadyPlaying) {
    AudioSource& source = NewSource();
    source.SetOutputAudioMixerGroup(&mixer.master());
    source.SetClip(Tone(1000.0, 2.0));
    source.Play();
    RunUntil(0.5);
    mixer.SetFloat("volume", -80.0f);
    // The two-second tone goes on running while muted. That is why it can be heard again after 1.0
    // s without another Play.
    RunUntil(1.0);
    mixer.SetFloat("volume", 0.0f);
    RunUntil(1.5);
    EXPECT_NEAR(AmplitudeAt(Heard(0.1, 0.5), 1000.0), 0.5, 0.002);
    EXPECT_EQ(sound_test::Peak(Heard(0.52, 1.0)), 0.0); // after the device's short gain ramp
    EXPECT_NEAR(AmplitudeAt(Heard(1.1, 1.5), 1000.0), 0.5, 0.002);
}

TEST_F(LoopbackTest, PitchScalesFrequencyAndLength) {
    for (float pitch : {0.5f, 0.95f, 1.0f, 1.5f, 2.0f}) {
        SCOPED_TRACE(pitch);
        audio.ClearCaptured();
        // A new source for each pitch starts on a clock that is already running, so the times
        // below are measured from `start`.
        AudioSource& source = NewSource();
        source.SetClip(Tone(1000.0, 0.6));
        source.SetPitch(pitch);
        source.Play();
        const double start = world.time().time;
        // At pitch 2 the 0.6 s tone lasts 0.3 s and sounds at 2000 Hz; at pitch 0.5 it lasts 1.2 s
        // at 500 Hz.
        const double length = 0.6 / pitch;
        // Stops about three frames before the end, and the loop below goes about three frames past
        // it. A frame of rounding either way cannot change what isPlaying should say.
        while (world.time().time - start < length - 0.05) {
            world.Step(kDt);
        }
        EXPECT_TRUE(source.isPlaying());
        // The window closes 0.1 s before the end because the capture so far reaches only to about
        // 0.05 s before it.
        EXPECT_NEAR(sound_test::ZeroCrossingFrequency(Heard(0.05, length - 0.1)), 1000.0 * pitch, 1.0);
        while (world.time().time - start < length + 0.05) {
            world.Step(kDt);
        }
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(sound_test::Peak(Heard(length + 0.01, length + 0.05)), 0.0);
    }
}

TEST_F(LoopbackTest, PlayStartsFromTheBeginningAndStopSilences) {
    AudioSource& source = NewSource();
    source.SetClip(Tone(1000.0, 0.5));
    source.Play();
    RunUntil(0.3);
    source.Play(); // cut off and restarted: it now ends at 0.8 s
    RunUntil(0.75);
    EXPECT_TRUE(source.isPlaying());
    // Without the restart the clip would have ended at 0.5 s and this window would be silent.
    EXPECT_NEAR(AmplitudeAt(Heard(0.55, 0.75), 1000.0), 0.5, 0.002);
    RunUntil(0.9);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(sound_test::Peak(Heard(0.82, 0.9)), 0.0);

    // Played from 0.9 s, the half-second clip joins at about 1.4 and 1.9 s, and the window
    // measured below spans the second join. The tone has 500 whole periods, so a correct join
    // leaves its amplitude unchanged.
    source.SetLoop(true);
    source.Play();
    RunUntil(2.0);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(AmplitudeAt(Heard(1.5, 1.95), 1000.0), 0.5, 0.002);
    source.Stop();
    RunUntil(2.2);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(sound_test::Peak(Heard(2.02, 2.2)), 0.0);
}

TEST_F(LoopbackTest, AOneShotMixesOverTheClipWithoutChangingOrCuttingIt) {
    AudioClip* music = Tone(440.0, 1.0);
    // Its frequency differs from the music's, so AmplitudeAt can measure the two separately in one
    // mixed capture.
    AudioClip* chime = Tone(1000.0, 0.3);
    AudioSource& source = NewSource();
    source.SetClip(music);
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.Play();
    RunUntil(0.5);
    // The chime sounds from 0.5 to 0.8 s. Each sound is expected at 0.5 (the tone) * 0.5 (the
    // volume) = 0.25.
    source.PlayOneShot(chime, 1.0f);
    EXPECT_EQ(source.clip(), music);
    RunUntil(1.5);
    EXPECT_EQ(source.clip(), music);
    EXPECT_TRUE(source.isPlaying());
    // Both at the source's volume while the one-shot lasts, then the clip alone, unbroken.
    EXPECT_NEAR(AmplitudeAt(Heard(0.55, 0.75), 440.0), 0.25, 0.002);
    EXPECT_NEAR(AmplitudeAt(Heard(0.55, 0.75), 1000.0), 0.25, 0.002);
    // Spans the music's loop join at 1.0 s as well as the time after the chime, so a cut by either
    // would lower the level.
    EXPECT_NEAR(AmplitudeAt(Heard(0.85, 1.45), 440.0), 0.25, 0.002);
    EXPECT_LT(AmplitudeAt(Heard(0.85, 1.45), 1000.0), 0.002);
}

TEST_F(LoopbackTest, OneShotsCountAsPlayingButNotAsTheClipAndStopWithTheSource) {
    AudioSource& source = NewSource();
    source.PlayOneShot(Tone(1000.0, 0.3), 1.0f);
    EXPECT_EQ(source.clip(), nullptr);
    RunUntil(0.25);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(source.isClipPlaying());
    source.SetClip(Tone(500.0, 1.0));
    source.Play();
    EXPECT_TRUE(source.isClipPlaying());
    // Taking the clip away ends the clip's own voice at once. Left alone it would have played to
    // 1.25 s, and the isPlaying check at 0.4 s would fail.
    source.SetClip(nullptr);
    EXPECT_FALSE(source.isClipPlaying());
    EXPECT_TRUE(source.isPlaying()); // the one-shot was not cut off
    RunUntil(0.4);
    EXPECT_FALSE(source.isPlaying());

    source.PlayOneShot(Tone(1000.0, 1.0), 1.0f);
    source.PlayOneShot(Tone(500.0, 1.0), 1.0f);
    RunUntil(0.6);
    // Both one-shots would run to about 1.4 s, so the silence measured below comes from Stop and
    // not from their ends.
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    RunUntil(0.8);
    EXPECT_EQ(sound_test::Peak(Heard(0.62, 0.8)), 0.0);
}

// A lower priority number means a more important sound. Each case fills the one-shot voices from
// one source, then lets a second source ask for one more.
TEST_F(LoopbackTest, WhenOneShotVoicesRunShortTheLeastImportantSoundGivesWay) {
    AudioClip* longTone = Tone(1000.0, 5.0);
    struct Case {
        const char* what;
        int holderPriority;
        int newcomerPriority;
        bool newcomerPlays;
    };
    for (const Case& c : {Case{"a less important newcomer is dropped", 0, 128, false},
                          Case{"a more important newcomer takes a voice", 200, 5, true},
                          Case{"among equals the newcomer takes the oldest voice", 128, 128, true}}) {
        SCOPED_TRACE(c.what);
        AudioSource& holder = NewSource();
        holder.SetPriority(c.holderPriority);
        // One frame between starts gives the voices different ages, which is what "oldest" refers
        // to among equal priorities.
        for (int i = 0; i < Audio::kOneShotVoices; ++i) {
            holder.PlayOneShot(longTone);
            world.Step(kDt);
        }
        AudioSource& newcomer = NewSource();
        newcomer.SetPriority(c.newcomerPriority);
        newcomer.PlayOneShot(longTone);
        world.Step(kDt);
        EXPECT_EQ(newcomer.isPlaying(), c.newcomerPlays);
        // The newcomer takes at most one voice, so the holder still has others sounding.
        EXPECT_TRUE(holder.isPlaying());
        // Frees the voices for the next case; the tones are too long to run out by themselves.
        holder.Stop();
        newcomer.Stop();
    }
}

TEST_F(LoopbackTest, AnotherClipOrADisabledObjectStopsTheSourceAndEnablingPlaysOnAwake) {
    AudioSource& source = NewSource();
    source.SetClip(Tone(1000.0, 2.0));
    // Turned off first, so that reactivating the object further down does not start the clip by
    // itself.
    source.SetPlayOnAwake(false);
    source.Play();
    world.Step(kDt);
    source.SetClip(Tone(500.0, 2.0));
    EXPECT_FALSE(source.isPlaying());

    source.Play();
    source.sceneObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    source.Play(); // an inactive source plays nothing
    EXPECT_FALSE(source.isPlaying());
    // Neither the sound cut off by deactivation nor the Play made while inactive comes back.
    source.sceneObject().SetActive(true);
    EXPECT_FALSE(source.isPlaying());

    source.SetPlayOnAwake(true);
    // Play on awake acts when the object becomes active, so the object has to go off and on again.
    source.sceneObject().SetActive(false);
    source.sceneObject().SetActive(true);
    EXPECT_TRUE(source.isPlaying());
}

// Without a device the sources keep time on the real frame time, as the device would.
TEST_F(AudioSourceTest, WithoutADeviceTheSoftwareClockFollowsClipLengthAndPitch) {
    EXPECT_EQ(audio.output(), Audio::Output::None);
    struct Case {
        const char* what;
        float pitch;
        bool loop;
        bool oneShot;
        float timeScale;
        double playingAt;
        double stoppedAt; // 0: still playing at 3 s
    };
    // The two times bracket the expected end closely: 0.5 s at pitch 2 ends at 0.25 s, between 0.2
    // and 0.3, and at 0.95 it ends at about 0.526 s, between 0.5 and 0.55.
    const Case cases[] = {
        {"a 0.5 s clip", 1.0f, false, false, 1.0f, 0.45, 0.55},
        {"twice as fast", 2.0f, false, false, 1.0f, 0.2, 0.3},
        {"at 0.95", 0.95f, false, false, 1.0f, 0.5, 0.55},
        {"looping", 1.0f, true, false, 1.0f, 2.9, 0.0},
        {"a one-shot", 1.0f, false, true, 1.0f, 0.45, 0.55},
        {"paused game time does not pause sound", 1.0f, false, false, 0.0f, 0.45, 0.55},
    };
    AudioClip* clip = Tone(1000.0, 0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource& source = NewSource();
        source.SetPitch(c.pitch);
        source.SetLoop(c.loop);
        world.time().timeScale = c.timeScale;
        if (c.oneShot) {
            source.PlayOneShot(clip);
        } else {
            source.SetClip(clip);
            source.Play();
        }
        // Unscaled time keeps moving in the case with a time scale of 0, where waiting on game
        // time would not finish.
        const double start = world.time().unscaledTime;
        sound_test::StepUntil(world, start, c.playingAt, kDt);
        EXPECT_TRUE(source.isPlaying());
        sound_test::StepUntil(world, start, c.stoppedAt > 0.0 ? c.stoppedAt : 3.0, kDt);
        EXPECT_EQ(source.isPlaying(), c.stoppedAt == 0.0);
        source.Stop();
    }
    world.time().timeScale = 1.0f;
}

TEST_F(AudioSourceTest, WhatPlaysWithoutADeviceGoesOnWhenOneArrives) {
    AudioSource& source = NewSource();
    source.SetClip(Tone(1000.0, 1.0));
    source.Play();
    RunUntil(0.5);
    // The capture starts here, so capture time is world time less 0.5 s: the last window, 0.52 to
    // 0.6, is 1.02 to 1.1 s in the world. A clip restarted by the device would run to 1.5 s and
    // fail the check at 1.1 s.
    ASSERT_TRUE(audio.OpenLoopback(sound_test::kRate));
    RunUntil(0.9);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(AmplitudeAt(Heard(0.05, 0.4), 1000.0), 0.5, 0.002); // captured from 0.5 s on
    RunUntil(1.1);
    EXPECT_FALSE(source.isPlaying()); // it ended at 1 s, half of it on each clock
    EXPECT_EQ(sound_test::Peak(Heard(0.52, 0.6)), 0.0);
}

class ClipLoadTest : public AudioSourceTest {
protected:
    void SetUp() override {
        AudioSourceTest::SetUp();
        std::filesystem::create_directories(folder / "audio");
        engine::WavFile::Write(folder / "audio" / "tone.wav", Sine(1000.0, 0.5));
        // Has the RIFF tag but AVI as its form, so it is refused for its form and not for a
        // missing tag.
        std::ofstream(folder / "audio" / "broken.wav") << "RIFF....AVI ";
        engine::Content::SetRoots({folder});
        // Drops lines logged earlier, since a test below counts the errors exactly.
        engine::Log::ClearRecent();
    }
    void TearDown() override {
        // Comes first because a load still under way may be reading from the folder that is
        // deleted below.
        audio.WaitForLoads();
        engine::Content::SetRoots({});
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder = test::ScratchDir();
};

TEST_F(ClipLoadTest, AClipIsEmptyUntilItsFileIsReadAndThenPlays) {
    AudioClip* clip = audio.LoadClip("audio/tone.wav");
    // Asking for the same path again gives the same clip, even while it is loading.
    EXPECT_EQ(audio.LoadClip("audio/tone.wav"), clip);
    // Relies on the clip staying in Loading until WaitForLoads, however quickly the file is read.
    EXPECT_EQ(clip->loadState(), AudioClip::LoadState::Loading);
    AudioSource& source = NewSource();
    source.SetClip(clip);
    source.Play();
    EXPECT_FALSE(source.isPlaying()); // a cue for a clip still loading plays nothing

    audio.WaitForLoads();
    ASSERT_TRUE(clip->ready());
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 1);
    // 22050 samples at 44100 per second make exactly 0.5.
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(ClipLoadTest, AMissingOrMalformedFileLeavesTheClipEmptyWithOneErrorLine) {
    AudioClip* missing = audio.LoadClip("audio/missing.wav");
    AudioClip* broken = audio.LoadClip("audio/broken.wav");
    audio.WaitForLoads();
    EXPECT_EQ(missing->loadState(), AudioClip::LoadState::Failed);
    EXPECT_EQ(broken->loadState(), AudioClip::LoadState::Failed);
    std::vector<std::string> errors;
    for (const auto& line : engine::Log::Recent()) {
        if (line.level == engine::Log::Level::Error) {
            errors.push_back(line.text);
        }
    }
    // Fatal on a mismatch, because the lines below index into the list. They also expect the
    // errors in the order the clips were asked for.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "audio/missing.wav: sound file not found in the content folders");
    EXPECT_EQ(errors[1],
              (folder / "audio" / "broken.wav").string() + ": not a WAV file (the RIFF form is not WAVE)");
    AudioSource& source = NewSource();
    source.SetClip(broken);
    source.Play();
    // A failed clip is ignored both as the source's clip and as a one-shot.
    source.PlayOneShot(missing);
    EXPECT_FALSE(source.isPlaying());
}

} // namespace
