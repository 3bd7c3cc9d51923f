// The frame cap, driven by a clock of the test's own: over thirty seconds of frames that take different
// times to draw, the pacer shows as many as the refresh rate allows, sleeping (never spinning) between
// them; a frame that comes in late costs no burst of frames afterwards; and where vsync is claimed the
// pacer leaves the frames alone unless they come faster than the display shows them.

#include "engine/render/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Time passes only when the test says so: by drawing (Spend) or by the pacer's sleep.
class ScriptedClock final : public engine::FramePacer::Clock {
public:
    double now = 100.0;
    int reads = 0;
    int sleeps = 0;
    double slept = 0.0;
    double Now() override {
        ++reads;
        return now;
    }
    void SleepUntil(double seconds) override {
        ++sleeps;
        if (seconds > now) {
            slept += seconds - now;
            // A real sleep overshoots a little.
            now = seconds + 0.0002;
        }
    }
    void Spend(double seconds) { now += seconds; }
};

// How long the frame with this number takes to draw and show: mostly a few milliseconds, now and then
// a slow one, once in a while one slower than a whole frame.
double WorkOf(int frame) {
    if (frame % 97 == 50) {
        return 0.025;
    }
    return 0.002 + 0.001 * (frame % 7);
}

struct Played {
    int frames = 0;
    int longestBurst = 0; // frames shown within a single refresh period, at most
};

// Frames as the game loop makes them (draw, show, pace) for `seconds` of the scripted clock.
Played Play(engine::FramePacer& pacer, ScriptedClock& clock, double seconds, double (*work)(int) = WorkOf) {
    Played run;
    const double start = clock.now;
    std::vector<double> shown;
    while (clock.now - start < seconds) {
        clock.Spend(work(run.frames));
        shown.push_back(clock.now);
        ++run.frames;
        pacer.FrameShown();
    }
    const double period = 1.0 / pacer.rate();
    for (std::size_t i = 0, j = 0; i < shown.size(); ++i) {
        while (shown[i] - shown[j] >= period) {
            ++j;
        }
        run.longestBurst = std::max(run.longestBurst, static_cast<int>(i - j + 1));
    }
    return run;
}

TEST(FramePacerTest, HoldsFramesToTheRefreshRateBySleeping) {
    struct Case {
        double refresh;
        int expected; // frames in 30 s
    };
    for (const Case c : {Case{0.0, 1800}, Case{60.0, 1800}, Case{75.0, 2250}, Case{144.0, 4320}}) {
        ScriptedClock clock;
        engine::FramePacer pacer(clock);
        pacer.SetDisplay(c.refresh, false);
        // At 144 Hz the slower frames cannot keep up; the count is the frames that fit.
        const Played run = Play(pacer, clock, 30.0, c.refresh > 100 ? +[](int) { return 0.002; } : WorkOf);
        EXPECT_NEAR(run.frames, c.expected, c.expected * 0.01) << "refresh " << c.refresh;
        // One look at the clock and at most one sleep a frame: the wait is a sleep, not a loop.
        EXPECT_LE(clock.reads, run.frames) << "refresh " << c.refresh;
        EXPECT_LE(clock.sleeps, run.frames);
        EXPECT_GT(clock.slept, 30.0 * 0.5) << "most of the time between frames is slept";
    }
}

TEST(FramePacerTest, ALateFrameCostsNoBurstAfterwards) {
    ScriptedClock clock;
    engine::FramePacer pacer(clock);
    pacer.SetDisplay(60.0, false);
    // Every 50th frame stalls for half a second (a level loading, the window being dragged).
    const Played run = Play(pacer, clock, 10.0, [](int frame) { return frame % 50 == 49 ? 0.5 : 0.003; });
    // After a stall the schedule starts afresh: at most the late frame and the next share a period.
    EXPECT_LE(run.longestBurst, 2);
    // A stall of half a second loses those frames rather than making them up.
    EXPECT_LT(run.frames, 600 - 100);
}

TEST(FramePacerTest, LeavesVsyncAloneUnlessFramesComeTooFast) {
    {
        // Vsync that holds: every present returns at the next refresh, and the pacer never sleeps.
        ScriptedClock clock;
        engine::FramePacer pacer(clock);
        pacer.SetDisplay(60.0, true);
        const Played run = Play(pacer, clock, 30.0, [](int) { return 1.0 / 60.0; });
        EXPECT_NEAR(run.frames, 1800, 2);
        EXPECT_EQ(clock.sleeps, 0);
        EXPECT_FALSE(pacer.pacing());
    }
    {
        // Vsync the driver claims but does not give (a virtual display's 64 frames a second, or none).
        ScriptedClock clock;
        engine::FramePacer pacer(clock);
        pacer.SetDisplay(60.0, true);
        const Played run = Play(pacer, clock, 30.0, [](int) { return 1.0 / 64.0; });
        EXPECT_TRUE(pacer.pacing());
        EXPECT_NEAR(run.frames, 1800, 1800 * 0.01) << "the pacer takes over within a second or two";
    }
}

} // namespace
