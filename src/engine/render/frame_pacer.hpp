#pragma once
// Holds the window's frames to the display's refresh rate when nothing else does: without vsync a frame
// that is shown at once would be followed by the next straight away, hundreds a second, each costing the
// machine as much as one the player can see. After each frame is shown the pacer sleeps until the next
// one is due; the schedule runs from the first frame, so sleeping a little long now and then costs no
// frames. A frame that comes in late is shown at once, and one more than a frame late starts the schedule
// afresh rather than rushing the frames it missed.
//
// Where the renderer says vsync holds the frames back, the pacer only watches: should a second's worth of
// frames come faster than the refresh rate (vsync the driver claims but does not give), it starts pacing.
//
// The clock is handed in, so that tests drive the pacer with a clock of their own.

namespace engine {

class FramePacer {
public:
    class Clock {
    public:
        virtual ~Clock() = default;
        // Seconds from any fixed point.
        virtual double Now() = 0;
        // Sleeps until Now() reaches `seconds`: the thread sleeps, it does not spin.
        virtual void SleepUntil(double seconds) = 0;
    };
    // The steady wall clock and a thread sleep.
    static Clock& SteadyClock();

    static constexpr double kUnknownRefreshRate = 60.0;

    explicit FramePacer(Clock& clock) : clock_(&clock) {}

    // The display's refresh rate in frames per second (0 or less: unknown, taken as 60) and whether the
    // renderer says it waits for vsync.
    void SetDisplay(double refreshRate, bool vsync);
    // Called once after each frame is shown: sleeps until the next frame is due.
    void FrameShown();

    double rate() const { return rate_; }
    // Whether frames are being held back by this pacer (rather than left to vsync).
    bool pacing() const { return pacing_; }

private:
    void Watch(double now);

    Clock* clock_;
    double rate_ = kUnknownRefreshRate;
    double period_ = 1.0 / kUnknownRefreshRate;
    bool pacing_ = true;
    bool started_ = false;
    double due_ = 0.0;        // when the next frame is due
    double watchStart_ = 0.0; // vsync watch: when the current run of frames began
    int watchFrames_ = 0;
};

} // namespace engine
