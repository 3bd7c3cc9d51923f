// The web build's main loop: the browser owns it. Each display frame it calls the run's frame, timed
// with the page's clock so that the page can tell how much of the frame the game took; when the run is
// over the loop stops and the page hears the exit code.
#include "app/main_loop.hpp"

#include <emscripten.h>

namespace app {
namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<int()> finish;
};

void OneFrame(void* arg) {
    Loop& loop = *static_cast<Loop*>(arg);
    const double start = emscripten_get_now();
    const bool more = loop.frame();
    const double milliseconds = emscripten_get_now() - start;
    EM_ASM(
        {
            if (Module.onFrameTimed)
                Module.onFrameTimed($0);
        },
        milliseconds);
    if (!more) {
        emscripten_cancel_main_loop();
        const int exitCode = loop.finish();
        EM_ASM(
            {
                if (Module.onRunEnded)
                    Module.onRunEnded($0);
            },
            exitCode);
        delete &loop;
    }
}

} // namespace

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
    // The loop outlives this call: the browser keeps calling it after the program's start has returned.
    auto* loop = new Loop{std::move(frame), std::move(finish)};
    EM_ASM({
        if (Module.onLoopStarted)
            Module.onLoopStarted();
    });
    // 0 frames a second: on the browser's animation frames, which follow the display.
    emscripten_set_main_loop_arg(OneFrame, loop, 0, true);
    return 0; // never reached: the call above hands the loop to the browser and unwinds
}

} // namespace app
