// The web build's PageBridge: the page's script asks for the report with seasons_report_json() and hears
// of scene loads through Module.onSceneLoaded.
#include "app/page_bridge.hpp"

#include "app/report.hpp"
#include "engine/core/world.hpp"

#include <emscripten.h>

#include <string>

namespace app {
namespace {

engine::World* attached = nullptr;
std::string lastReport;

} // namespace

void PageBridge::Attach(engine::World& world) {
    attached = &world;
    world.sceneLoaded.Add([](const engine::Scene& scene, engine::LoadSceneMode) {
        EM_ASM(
            {
                if (Module.onSceneLoaded)
                    Module.onSceneLoaded(UTF8ToString($0), $1);
            },
            scene.name.c_str(), scene.buildIndex);
    });
}

void PageBridge::RunEnded(engine::World& world, int exitCode) {
    lastReport = ReportJson(world);
    attached = nullptr;
    EM_ASM(
        {
            if (Module.onReport)
                Module.onReport(UTF8ToString($0), $1);
        },
        lastReport.c_str(), exitCode);
}

} // namespace app

// The report of the run now (or, once it has ended, its final one) as JSON; the text stays valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* seasons_report_json() {
    if (app::attached != nullptr) {
        app::lastReport = app::ReportJson(*app::attached);
    }
    return app::lastReport.c_str();
}
