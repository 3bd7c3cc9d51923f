/*
 * Settles at construction whether frames take a fixed or a measured time; the game loop then asks
 * FramesDue how many to step and NextFrameTime how long each lasts.
 */
#include "app/frame_clock.hpp"

namespace app {

FrameClock::FrameClock(const Options& options, engine::FramePacer::Clock& wallClock)
    : wall_(&wallClock), lastFrame_(wallClock.Now()) {
    if (options.fixedDt) {
        fixed_ = options.fixedDt;
    } else if (options.headless || options.autoplay) {
        fixed_ = kFixedFrameTime;
        realTime_ = !options.headless;
    }
}

int FrameClock::FramesDue() {
    if (!realTime_) {
        return 1;
    }
    const double now = wall_->Now();
    const double frame = *fixed_;
    if (!started_) {
        started_ = true;
        due_ = now + frame;
        return 1;
    }
    int frames = 0;
    while (now >= due_ - frame * 0.5 && frames < kMostFramesALoop) {
        due_ += frame;
        ++frames;
    }
    // Still due after kMostFramesALoop steps: the schedule restarts one frame from now, or the
    // following loops would keep stepping extra frames to catch up.
    if (now >= due_ - frame * 0.5) {
        due_ = now + frame;
    }
    return frames;
}

double FrameClock::NextFrameTime() {
    if (fixed_) {
        return *fixed_;
    }
    const double now = wall_->Now();
    const double dt = now - lastFrame_;
    lastFrame_ = now;
    return dt;
}

} // namespace app
