/*
 * Runs frames back to back until one returns false, then finishes.
 */
#include "app/main_loop.hpp"

namespace app {

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {
    }
    return finish();
}

} // namespace app
