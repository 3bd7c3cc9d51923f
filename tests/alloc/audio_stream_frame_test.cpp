// Frames that stream music make no heap allocation: the menu music looping on the loopback device, its
// buffers refilled from the file and queued again every frame, across the loop's join, and a second voice
// of the same track at pitch 4 that a long frame runs dry and the next frame starts again.

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "shipped_content.hpp"

long AllocationCount();

namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(AudioStreamFrameTest, StreamingAndRestartingADrainedStreamMakeNoHeapAllocation) {
    test::UseShippedContent();
    engine::World world;
    engine::Audio& audio = world.Get<engine::Audio>();
    ASSERT_TRUE(audio.OpenLoopback(44100));
    engine::AudioClip* music = audio.StreamClip("audio/music_menu.wav");
    audio.WaitForLoads();
    ASSERT_TRUE(music->ready());
    ASSERT_TRUE(music->streamed());
    ASSERT_LT(music->length(), 27.0); // the measured frames below reach past its join
    auto play = [&](float pitch) -> engine::AudioSource& {
        engine::AudioSource& source = world.CreateObject("Speaker").AddBehaviour<engine::AudioSource>();
        source.SetClip(music);
        source.SetLoop(true);
        source.SetPitch(pitch);
        source.Play();
        return source;
    };
    engine::AudioSource& steady = play(1.0f);
    engine::AudioSource& fast = play(4.0f);
    // Warm up: the capture buffer grows to a long frame's samples once.
    for (int i = 0; i < 30; ++i) {
        world.Step(kDt);
        audio.ClearCaptured();
    }
    world.Step(1.0f / 3.0f);
    audio.ClearCaptured();

    const long before = AllocationCount();
    // Past the track's end (26.7 s) at pitch 1: the join is inside the measured frames.
    for (int i = 0; i < 60 * 28; ++i) {
        world.Step(i % 300 == 150 ? 1.0f / 3.0f : kDt);
        audio.ClearCaptured();
    }
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_TRUE(steady.isPlaying());
    EXPECT_TRUE(fast.isPlaying());
    // Still heard: a frame's samples are music, not silence.
    world.Step(kDt);
    float peak = 0.0f;
    for (float s : audio.captured()) {
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.05f);
}

} // namespace
