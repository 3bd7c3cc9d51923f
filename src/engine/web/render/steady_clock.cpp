// The web build's FramePacer clock. The browser calls each frame when the display is ready for one, so
// nothing here may sleep: a page has one thread, and sleeping would only spin it while the frame waits.
#include "engine/render/frame_pacer.hpp"

#include <emscripten.h>

namespace engine {
namespace {

class PageClock final : public FramePacer::Clock {
public:
    double Now() override { return emscripten_get_now() / 1000.0; }
    void SleepUntil(double) override {}
};

} // namespace

FramePacer::Clock& FramePacer::SteadyClock() {
    static PageClock clock;
    return clock;
}

} // namespace engine
