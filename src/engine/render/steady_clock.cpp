// FramePacer's wall clock: the steady clock, and a thread that sleeps until a frame is due.
#include "engine/render/frame_pacer.hpp"

#include <chrono>
#include <thread>

namespace engine {
namespace {

class Steady final : public FramePacer::Clock {
public:
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void SleepUntil(double seconds) override {
        const auto at = std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(seconds)));
        std::this_thread::sleep_until(at);
    }
};

} // namespace

FramePacer::Clock& FramePacer::SteadyClock() {
    static Steady clock;
    return clock;
}

} // namespace engine
