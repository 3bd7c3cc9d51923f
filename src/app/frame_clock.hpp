#pragma once
// The program's frame times. --fixed-dt gives every frame that time; a headless run and --autoplay give
// every frame the solver's frame time (1/60 s), the one its solutions were found at, since a frame time
// that wanders moves every jump; a window otherwise takes each frame's time from the wall clock.
//
// A game frame is stepped once a loop, except for --autoplay in a window, where the demo must play at
// the speed of the world: there each loop steps the frames the wall clock has made due since the last,
// so that a display that shows 144 frames a second, or one that misses some, plays it as a 60 Hz one
// would. A frame is due from half a frame before its time, so that loops held to 60 Hz by the window step
// one frame each though they wake a little early or late; after a stall the frames missed beyond a few
// are dropped (the demo slows down for a moment rather than rushing).

#include "app/options.hpp"
#include "engine/render/frame_pacer.hpp"

#include <optional>

namespace app {

class FrameClock {
public:
    static constexpr double kFixedFrameTime = 1.0 / 60.0;
    static constexpr int kMostFramesALoop = 4;

    // The wall clock's time at construction starts the first frame.
    FrameClock(const Options& options, engine::FramePacer::Clock& wallClock);
    // The time every frame is given, when it is fixed.
    const std::optional<double>& fixedFrameTime() const { return fixed_; }
    // Whether frames are stepped as the wall clock makes them due rather than one a loop.
    bool inRealTime() const { return realTime_; }

    // How many frames to step in this loop.
    int FramesDue();
    // The time of the next frame: the fixed time, or the wall clock's time since the last frame.
    double NextFrameTime();

private:
    engine::FramePacer::Clock* wall_;
    std::optional<double> fixed_;
    bool realTime_ = false;
    bool started_ = false;
    double due_ = 0.0; // when the next frame is due, in real time
    double lastFrame_; // when the last frame was stepped, for frame times off the wall clock
};

} // namespace app
