#pragma once
// What a browser page learns of the run it hosts: each scene as it loads, the report as JSON whenever the
// page asks for it and when the run ends, and how long each frame took. On the desktop there is no page
// and this does nothing (the web build's page_bridge.cpp).

namespace engine {
class World;
}

namespace app {

class PageBridge {
public:
    // The page can read `world`'s report from now on, and hears of every scene that loads.
    static void Attach(engine::World& world);
    // The run of `world` ended with `exitCode`: the page gets its final report.
    static void RunEnded(engine::World& world, int exitCode);
};

} // namespace app
