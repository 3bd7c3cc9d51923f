#pragma once
// Who owns the main loop. On the desktop the program does: it calls the frame until the run is over.
// In a browser page the browser does: it calls the frame once per display frame, and the program's own
// start returns to it (the web build's main_loop.cpp).

#include <functional>

namespace app {

// Calls `frame` until it returns false, then `finish`, whose exit code ends the program. On the desktop
// this returns that code; in a page it does not return, and the page is told the code.
int RunMainLoop(std::function<bool()> frame, std::function<int()> finish);

} // namespace app
