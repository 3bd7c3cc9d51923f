#include "app/autoplay.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "game/scenes/scene_list.hpp"

#include <algorithm>
#include <memory>

namespace app {

namespace {

// A solution is timed from the start of a run begun with --scene, whose level loads at the end of the
// first frame: its events move by the time between that load and this one.
double DirectLoadTime(const engine::World& world) {
    return world.time().unscaledDeltaTime;
}

} // namespace

void StartAutoplay(engine::World& world, const std::filesystem::path& contentDir,
                   engine::InputScript script) {
    auto own = std::make_shared<engine::InputScript>(std::move(script));
    world.sceneLoaded.Add([&world, contentDir, own](const engine::Scene& scene, engine::LoadSceneMode) {
        if (!game::LevelOfScene(scene.name)) {
            return;
        }
        const std::filesystem::path file = contentDir / "levels" / "solutions" / (scene.name + ".input");
        std::string error;
        std::optional<engine::InputScript> solution = engine::InputScript::Load(file.string(), error);
        if (!solution) {
            engine::Log::Error("--autoplay: " + error);
            return;
        }
        const double now = world.time().unscaledTime;
        const double shift = now - DirectLoadTime(world);
        // The run's own events still to come, and the solution's from now on, in time order.
        engine::InputScript merged;
        for (const engine::InputEvent& e : own->events) {
            if (e.time > now + 1e-9) {
                merged.events.push_back(e);
            }
        }
        for (engine::InputEvent e : solution->events) {
            e.time += shift;
            merged.events.push_back(e);
        }
        std::stable_sort(
            merged.events.begin(), merged.events.end(),
            [](const engine::InputEvent& a, const engine::InputEvent& b) { return a.time < b.time; });
        engine::Log::Info("--autoplay: " + scene.name + " is played by its solution");
        world.Get<engine::Input>().SetScript(std::move(merged));
    });
}

} // namespace app
