#include "engine/render/frame_pacer.hpp"

namespace engine {
namespace {

// A second's worth of frames this much faster than the refresh rate means vsync is not holding them.
constexpr double kVsyncSlack = 0.96;

} // namespace

void FramePacer::SetDisplay(double refreshRate, bool vsync) {
    rate_ = refreshRate > 0.0 ? refreshRate : kUnknownRefreshRate;
    period_ = 1.0 / rate_;
    pacing_ = !vsync;
    started_ = false;
    watchFrames_ = 0;
}

void FramePacer::FrameShown() {
    const double now = clock_->Now();
    if (!pacing_) {
        Watch(now);
        return;
    }
    if (!started_) {
        started_ = true;
        due_ = now;
    }
    // Counted from the last due time, not from now, so oversleeping shortens the next sleep.
    due_ += period_;
    if (due_ > now) {
        clock_->SleepUntil(due_);
    } else if (now - due_ > period_) {
        due_ = now;
    }
}

void FramePacer::Watch(double now) {
    if (watchFrames_ == 0) {
        watchStart_ = now;
    }
    // The first call only marks the start: at 60 Hz the 61st call ends the run, and its 60
    // intervals are too fast if they took under 0.96 s.
    if (++watchFrames_ <= static_cast<int>(rate_)) {
        return;
    }
    // rate_ frames shown since watchStart_: a second's worth.
    const bool tooFast = now - watchStart_ < kVsyncSlack * static_cast<double>(watchFrames_ - 1) * period_;
    watchFrames_ = 0;
    if (tooFast) {
        pacing_ = true;
        started_ = false;
    }
}

} // namespace engine
