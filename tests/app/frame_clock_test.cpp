// The program's frame times on a clock of the test's own: --autoplay in a window steps the solver's
// frame time as the wall clock makes frames due, whatever the display's rate, and a window without it
// takes its frame times from the wall clock.

#include "app/frame_clock.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using app::FrameClock;

class TestClock : public engine::FramePacer::Clock {
public:
    double now = 100.0;
    double Now() override { return now; }
    void SleepUntil(double seconds) override { now = seconds; }
};

app::Options Window(bool autoplay) {
    app::Options o;
    o.autoplay = autoplay;
    return o;
}

// A window's loops at `rate` a second, each waking `jitter` early or late by turns, over ten seconds: the
// frames stepped and their times.
struct Played {
    int frames = 0;
    double gameTime = 0.0;
    int mostInALoop = 0;
};

Played PlayTenSeconds(FrameClock& clock, TestClock& wall, double rate, double jitter) {
    Played p;
    const double start = wall.now;
    for (int loop = 0; wall.now - start < 10.0; ++loop) {
        const int due = clock.FramesDue();
        p.mostInALoop = std::max(p.mostInALoop, due);
        for (int i = 0; i < due; ++i) {
            p.gameTime += clock.NextFrameTime();
            ++p.frames;
        }
        wall.now = start + (loop + 1) / rate + ((loop % 2 == 0) ? jitter : -jitter);
    }
    return p;
}

TEST(FrameClockTest, AutoplayInAWindowStepsTheSolversFrameTimeInRealTimeAtAnyDisplayRate) {
    struct Case {
        double rate;
        double jitter;
    };
    for (const Case c : {Case{60.0, 0.004}, Case{144.0, 0.001}, Case{30.0, 0.0}, Case{75.0, 0.002}}) {
        TestClock wall;
        FrameClock clock(Window(true), wall);
        ASSERT_TRUE(clock.fixedFrameTime());
        EXPECT_DOUBLE_EQ(*clock.fixedFrameTime(), 1.0 / 60.0);
        const Played p = PlayTenSeconds(clock, wall, c.rate, c.jitter);
        EXPECT_NEAR(p.frames, 600, 2) << "at " << c.rate << " Hz";
        EXPECT_NEAR(p.gameTime, 10.0, 0.04) << "at " << c.rate << " Hz";
        // Held to 60 Hz, a loop that wakes a little off its time still steps one frame.
        if (c.rate == 60.0) {
            EXPECT_EQ(p.mostInALoop, 1);
        }
    }
}

TEST(FrameClockTest, AfterAStallTheDemoGoesOnWithoutRushingTheFramesItMissed) {
    TestClock wall;
    FrameClock clock(Window(true), wall);
    EXPECT_EQ(clock.FramesDue(), 1);
    wall.now += 2.0;
    EXPECT_EQ(clock.FramesDue(), FrameClock::kMostFramesALoop);
    wall.now += 1.0 / 60.0;
    EXPECT_EQ(clock.FramesDue(), 1);
}

TEST(FrameClockTest, OtherRunsStepOneFrameALoop) {
    TestClock wall;
    app::Options headless;
    headless.headless = true;
    headless.autoplay = true;
    FrameClock quiet(headless, wall);
    app::Options fixed = Window(true);
    fixed.fixedDt = 0.01;
    FrameClock given(fixed, wall);
    FrameClock window(Window(false), wall);
    wall.now += 0.5;
    EXPECT_EQ(quiet.FramesDue(), 1);
    EXPECT_DOUBLE_EQ(quiet.NextFrameTime(), 1.0 / 60.0);
    EXPECT_EQ(given.FramesDue(), 1);
    EXPECT_DOUBLE_EQ(given.NextFrameTime(), 0.01);
    // A window's frame takes the wall clock's time since the last.
    EXPECT_FALSE(window.fixedFrameTime());
    EXPECT_EQ(window.FramesDue(), 1);
    EXPECT_NEAR(window.NextFrameTime(), 0.5, 1e-9);
    wall.now += 0.02;
    EXPECT_NEAR(window.NextFrameTime(), 0.02, 1e-9);
}

} // namespace
