// Clips streamed from their files: on the loopback device they sound exactly as the same file loaded
// whole (looping across the join, at other pitches, on several voices at once, as one-shots, played again
// while playing); a long frame that runs the device's queue dry does not end them, one that does not loop
// ends with its file; a bad file fails with one error line; and without a device the software clock keeps
// their time without reading them.

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_stream.hpp"
#include "engine/audio/sound_measures.hpp"
#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include "scratch.hpp"
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;
using engine::AudioStream;
using engine::PcmBuffer;
using sound_test::AmplitudeAt;
using sound_test::kRate;
using sound_test::Peak;
using sound_test::Sine;
using sound_test::Window;

constexpr float kDt = 1.0f / 60.0f;
// Frames in the device's whole queue for one streaming voice.
constexpr int kRingFrames = AudioStream::kBuffers * AudioStream::kChunkFrames;

// A signal in which no stretch repeats, so that a lost, repeated or shifted frame changes what is heard: a
// rising tone under noise, a little different on each channel.
PcmBuffer Distinctive(int frames, int channels) {
    PcmBuffer pcm;
    pcm.sampleRate = kRate;
    pcm.channels = channels;
    pcm.samples.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    std::uint32_t noise = 12345;
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        phase += 2.0 * 3.14159265358979 * (200.0 + 0.05 * i) / kRate;
        for (int c = 0; c < channels; ++c) {
            noise = noise * 1664525u + 1013904223u;
            const double n = static_cast<double>(noise >> 16) / 65536.0 - 0.5;
            const double s = 0.3 * std::sin(phase * (1.0 + 0.5 * c)) + 0.2 * n;
            pcm.samples[static_cast<std::size_t>(i * channels + c)] =
                static_cast<std::int16_t>(std::lround(s * 32767.0));
        }
    }
    return pcm;
}

std::vector<std::string> ErrorLines() {
    std::vector<std::string> errors;
    for (const auto& line : engine::Log::Recent()) {
        if (line.level == engine::Log::Level::Error) {
            errors.push_back(line.text);
        }
    }
    return errors;
}

class StreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        std::filesystem::create_directories(folder / "audio");
        engine::Content::SetRoots({folder});
        engine::Log::ClearRecent();
    }
    void TearDown() override {
        engine::Content::SetRoots({});
        std::filesystem::remove_all(folder);
    }
    // Writes `pcm` as audio/<name>.wav; its path in the content folders.
    std::string Write(const char* name, const PcmBuffer& pcm) {
        const std::string path = std::string("audio/") + name + ".wav";
        EXPECT_TRUE(engine::WavFile::Write(folder / path, pcm));
        return path;
    }

    std::filesystem::path folder = test::ScratchDir();
};

// How a file is played for a capture.
struct Playing {
    float pitch = 1.0f;
    bool loop = false;
    double seconds = 1.0;      // captured
    double secondVoiceAt = -1; // when a second source starts the same clip; below 0: none
    double loopSwitchAt = -1;  // when the first source's loop is switched over while it plays
    bool oneShot = false;      // played as a one-shot rather than as the source's clip
    double replayAt = -1;      // when the first source is played again from the start
};

// What the loopback device renders of `path` played as `how`, streamed or loaded whole, in a world of its
// own.
std::vector<float> Capture(const std::string& path, bool streamed, const Playing& how) {
    engine::World world;
    Audio& audio = world.Get<Audio>();
    EXPECT_TRUE(audio.OpenLoopback(kRate));
    AudioClip* clip = streamed ? audio.StreamClip(path) : audio.LoadClip(path);
    audio.WaitForLoads();
    EXPECT_TRUE(clip->ready());
    EXPECT_EQ(clip->streamed(), streamed);
    auto play = [&] {
        AudioSource& source = world.CreateObject("Speaker").AddBehaviour<AudioSource>();
        source.SetPitch(how.pitch);
        source.SetLoop(how.loop);
        if (how.oneShot) {
            source.PlayOneShot(clip);
        } else {
            source.SetClip(clip);
            source.Play();
        }
        return &source;
    };
    AudioSource* first = play();
    bool second = how.secondVoiceAt < 0.0;
    bool switched = how.loopSwitchAt < 0.0;
    bool replayed = how.replayAt < 0.0;
    while (world.time().time < how.seconds - 1e-6) {
        if (!replayed && world.time().time >= how.replayAt - 1e-6) {
            first->Play();
            replayed = true;
        }
        if (!second && world.time().time >= how.secondVoiceAt - 1e-6) {
            play();
            second = true;
        }
        if (!switched && world.time().time >= how.loopSwitchAt - 1e-6) {
            first->SetLoop(!how.loop);
            switched = true;
        }
        world.Step(kDt);
    }
    return audio.captured();
}

// The first sample where two captures differ, or -1.
long FirstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            return static_cast<long>(i);
        }
    }
    return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

TEST_F(StreamTest, AStreamedClipSoundsExactlyAsTheSameFileLoadedWhole) {
    // 2.3 rings long and no whole number of buffers: every fill but the first starts mid-signal, and a
    // loop's join falls inside a buffer.
    const int frames = kRingFrames * 2 + kRingFrames * 3 / 10 + 77;
    const double length = static_cast<double>(frames) / kRate;
    const std::string mono = Write("mono", Distinctive(frames, 1));
    const std::string stereo = Write("stereo", Distinctive(frames, 2));
    struct Case {
        const char* what;
        const std::string& path;
        Playing how;
    };
    const Case cases[] = {
        {"mono, to its end and past it", mono, {1.0f, false, length + 0.3}},
        {"stereo", stereo, {1.0f, false, length + 0.3}},
        {"looping: three joins", mono, {1.0f, true, 3.5 * length}},
        {"looping stereo at pitch 1.5", stereo, {1.5f, true, 2.5 * length}},
        {"at pitch 0.6", mono, {0.6f, false, length / 0.6 + 0.2}},
        {"two voices, the second 0.3 s later", stereo, {1.0f, true, 1.5 * length, 0.3}},
        {"loop switched on while playing", mono, {1.0f, false, 2.5 * length, -1.0, 0.3}},
        {"loop switched off after a join", mono, {1.0f, true, 2.5 * length, -1.0, 1.2 * length}},
        {"as one-shots, the second 0.3 s later", stereo, {1.0f, false, length + 0.6, 0.3, -1.0, true}},
        {"played again from the start while playing",
         mono,
         {1.0f, false, length + 0.8, -1.0, -1.0, false, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> loaded = Capture(c.path, false, c.how);
        const std::vector<float> streamed = Capture(c.path, true, c.how);
        ASSERT_GT(sound_test::Rms(Window(loaded, 0.0, length)), 0.1); // something to compare
        EXPECT_EQ(loaded.size(), streamed.size());
        EXPECT_EQ(FirstDifference(loaded, streamed), -1)
            << "first differs at " << static_cast<double>(FirstDifference(loaded, streamed)) / kRate << " s";
    }
}

// The number of frames after which a source playing `path` once at `pitch` no longer plays, and what was
// heard.
struct Ending {
    int frames = 0;
    std::vector<float> heard;
};
Ending PlayToTheEnd(const std::string& path, bool streamed, float pitch) {
    engine::World world;
    Audio& audio = world.Get<Audio>();
    EXPECT_TRUE(audio.OpenLoopback(kRate));
    AudioClip* clip = streamed ? audio.StreamClip(path) : audio.LoadClip(path);
    audio.WaitForLoads();
    AudioSource& source = world.CreateObject("Speaker").AddBehaviour<AudioSource>();
    source.SetClip(clip);
    source.SetPitch(pitch);
    source.Play();
    Ending ending;
    while (source.isPlaying() && ending.frames < 1000) {
        world.Step(kDt);
        ++ending.frames;
    }
    for (int i = 0; i < 10; ++i) {
        world.Step(kDt);
    }
    ending.heard = audio.captured();
    return ending;
}

// It ends when its file's samples have been played: isPlaying turns false after the same frame as for the
// same file loaded whole, and then there is silence.
TEST_F(StreamTest, ANonLoopingStreamEndsWithItsFile) {
    struct Case {
        const char* what;
        int frames;
        float pitch;
    };
    const Case cases[] = {
        {"part of a buffer at the end", 3 * AudioStream::kChunkFrames + 1000, 1.0f},
        {"a whole number of buffers", 3 * AudioStream::kChunkFrames, 1.0f},
        {"longer than the ring, at pitch 2", kRingFrames + 5000, 2.0f},
        {"at pitch 0.5", 2 * AudioStream::kChunkFrames + 300, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double seconds = static_cast<double>(c.frames) / kRate;
        const std::string path = Write(c.what, Sine(1000.0, seconds));
        const Ending loaded = PlayToTheEnd(path, false, c.pitch);
        const Ending streamed = PlayToTheEnd(path, true, c.pitch);
        const double ends = seconds / c.pitch;
        EXPECT_EQ(streamed.frames, loaded.frames);
        EXPECT_NEAR(streamed.frames * kDt, ends, kDt + 1e-6);
        EXPECT_NEAR(AmplitudeAt(Window(streamed.heard, ends - 0.2, ends - 0.01), 1000.0 * c.pitch), 0.5,
                    0.002);
        EXPECT_EQ(Peak(Window(streamed.heard, ends + 0.005, ends + 0.15)), 0.0);
    }
}

// At pitch 4 the ring holds under a fifth of a second; a frame of a third of a second (the longest the
// game's clock takes) runs it dry, as a hitch of a second would on the system's device.
TEST_F(StreamTest, ALongFrameThatRunsTheQueueDryDoesNotEndTheStream) {
    constexpr float kPitch = 4.0f;
    constexpr double kLongFrameAt = 0.2;
    constexpr double kLongFrame = 1.0 / 3.0;
    const double ringSeconds = static_cast<double>(kRingFrames) / kRate / kPitch;
    ASSERT_LT(ringSeconds, kLongFrame - 0.05);
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "not looping");
        engine::World world;
        Audio& audio = world.Get<Audio>();
        ASSERT_TRUE(audio.OpenLoopback(kRate));
        // Not looping, it lasts 2 s at pitch 4.
        const std::string path = Write(loop ? "loop" : "once", Sine(250.0, 8.0));
        AudioClip* clip = audio.StreamClip(path);
        audio.WaitForLoads();
        AudioSource& source = world.CreateObject("Speaker").AddBehaviour<AudioSource>();
        source.SetClip(clip);
        source.SetPitch(kPitch);
        source.SetLoop(loop);
        source.Play();
        while (world.time().time < kLongFrameAt - 1e-6) {
            world.Step(kDt);
        }
        world.Step(static_cast<float>(kLongFrame));
        const double after = world.time().time;
        // The queue ran dry inside the long frame: silence until its end...
        EXPECT_EQ(Peak(Window(audio.captured(), kLongFrameAt + ringSeconds + 0.02, after)), 0.0);
        EXPECT_TRUE(source.isPlaying());
        // ... and the next frames carry on.
        while (world.time().time < after + 1.0) {
            world.Step(kDt);
        }
        EXPECT_TRUE(source.isPlaying());
        EXPECT_NEAR(AmplitudeAt(Window(audio.captured(), after + 0.1, after + 1.0), 1000.0), 0.5, 0.002);
        // Not looping, it still ends with its file: later by the silence.
        while (world.time().time < 2.5 + 0.2) {
            world.Step(kDt);
        }
        EXPECT_EQ(source.isPlaying(), loop);
    }
}

TEST_F(StreamTest, AStreamAdoptedByADeviceGoesOnFromWhereTheClockGotTo) {
    const PcmBuffer signal = Distinctive(kRate, 1);
    engine::World world;
    Audio& audio = world.Get<Audio>();
    AudioClip* clip = audio.StreamClip(Write("signal", signal));
    audio.WaitForLoads();
    AudioSource& source = world.CreateObject("Speaker").AddBehaviour<AudioSource>();
    source.SetClip(clip);
    source.Play();
    while (world.time().time < 0.5 - 1e-6) {
        world.Step(kDt);
    }
    ASSERT_TRUE(audio.OpenLoopback(kRate));
    while (world.time().time < 0.9 - 1e-6) {
        world.Step(kDt);
    }
    EXPECT_TRUE(source.isPlaying());
    // The first samples heard are the file's from 0.5 s on (to the frame the clock had reached).
    const std::vector<float>& heard = audio.captured();
    ASSERT_GT(heard.size(), 2000u);
    long found = -1;
    for (long start = kRate / 2 - 40; start <= kRate / 2 + 40 && found < 0; ++start) {
        bool same = true;
        for (std::size_t i = 0; i < 2000 && same; ++i) {
            same =
                std::fabs(heard[i] - signal.samples[static_cast<std::size_t>(start) + i] / 32768.0f) < 1e-6f;
        }
        found = same ? start : -1;
    }
    EXPECT_GE(found, 0) << "the capture is not the file from about 0.5 s";
    while (world.time().time < 1.1 - 1e-6) {
        world.Step(kDt);
    }
    EXPECT_FALSE(source.isPlaying()); // it ended at 1 s, half of it on each clock
}

TEST_F(StreamTest, AMissingOrMalformedFileFailsWithOneErrorLineNamingIt) {
    const int frames = 1000;
    Write("good", Sine(1000.0, static_cast<double>(frames) / kRate));
    std::ofstream(folder / "audio" / "not_riff.wav") << "RIFF....AVI ";
    // A header claiming more samples than the file has.
    {
        std::ifstream in(folder / "audio" / "good.wav", std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes.resize(bytes.size() - 100);
        std::ofstream(folder / "audio" / "cut.wav", std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    struct Case {
        const char* path;
        std::string error;
    };
    const Case cases[] = {
        {"audio/missing.wav", "audio/missing.wav: sound file not found in the content folders"},
        {"audio/not_riff.wav",
         (folder / "audio" / "not_riff.wav").string() + ": not a WAV file (the RIFF form is not WAVE)"},
        {"audio/cut.wav",
         (folder / "audio" / "cut.wav").string() + ": the data chunk runs past the end of the file"},
    };
    engine::World world;
    Audio& audio = world.Get<Audio>();
    ASSERT_TRUE(audio.OpenLoopback(kRate));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::Log::ClearRecent();
        AudioClip* clip = audio.StreamClip(c.path);
        EXPECT_EQ(clip->loadState(), AudioClip::LoadState::Loading);
        audio.WaitForLoads();
        EXPECT_EQ(clip->loadState(), AudioClip::LoadState::Failed);
        EXPECT_EQ(ErrorLines(), std::vector<std::string>{c.error});
        AudioSource& source = world.CreateObject("Speaker").AddBehaviour<AudioSource>();
        source.SetClip(clip);
        source.Play();
        source.PlayOneShot(clip);
        world.Step(kDt);
        EXPECT_FALSE(source.isPlaying());
    }
    EXPECT_EQ(Peak(audio.captured()), 0.0);

    // A path is read as it was first asked for.
    AudioClip* streamed = audio.StreamClip("audio/good.wav");
    EXPECT_EQ(audio.LoadClip("audio/good.wav"), streamed);
    audio.WaitForLoads();
    EXPECT_TRUE(streamed->streamed());
    EXPECT_EQ(streamed->length(), static_cast<double>(frames) / kRate);
}

// Without a device a streamed clip is never read: its file can be gone once its header was, and the
// software clock still plays it for its length. A device does read it, and says so when it cannot.
TEST_F(StreamTest, WithoutADeviceAStreamedClipKeepsTimeWithoutReadingItsFile) {
    engine::World world;
    Audio& audio = world.Get<Audio>();
    audio.OpenSilent("--mute");
    const std::string path = Write("half_second", Sine(1000.0, 0.5));
    AudioClip* clip = audio.StreamClip(path);
    audio.WaitForLoads();
    ASSERT_TRUE(clip->ready());
    std::filesystem::remove(folder / path);
    engine::Log::ClearRecent();
    struct Case {
        const char* what;
        float pitch;
        bool loop;
        double playingAt;
        double stoppedAt; // 0: still playing at 3 s
    };
    const Case cases[] = {
        {"once", 1.0f, false, 0.45, 0.55},
        {"twice as fast", 2.0f, false, 0.2, 0.3},
        {"looping", 1.0f, true, 2.9, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource& source = world.CreateObject("Speaker").AddBehaviour<AudioSource>();
        source.SetClip(clip);
        source.SetPitch(c.pitch);
        source.SetLoop(c.loop);
        source.Play();
        const double start = world.time().unscaledTime;
        sound_test::StepUntil(world, start, c.playingAt, kDt);
        EXPECT_TRUE(source.isPlaying());
        sound_test::StepUntil(world, start, c.stoppedAt > 0.0 ? c.stoppedAt : 3.0, kDt);
        EXPECT_EQ(source.isPlaying(), c.stoppedAt == 0.0);
        source.Stop();
    }
    EXPECT_TRUE(ErrorLines().empty());

    engine::World withDevice;
    Audio& deviceAudio = withDevice.Get<Audio>();
    ASSERT_TRUE(deviceAudio.OpenLoopback(kRate));
    Write("half_second", Sine(1000.0, 0.5));
    AudioClip* read = deviceAudio.StreamClip(path);
    deviceAudio.WaitForLoads();
    std::filesystem::remove(folder / path);
    AudioSource& source = withDevice.CreateObject("Speaker").AddBehaviour<AudioSource>();
    source.SetClip(read);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(ErrorLines(),
              std::vector<std::string>{(folder / path).string() + ": cannot be opened to be streamed"});
}

} // namespace
