/*
 * Plays a whole input script through the program without a window on sound, in a fresh world for
 * each run, until the tutorial's unlock shows up in the preference store or the frames run out.
 * For jittered plays, the script is rebuilt per run with its touches moved and its other events
 * untouched, then each outcome is added to one tally.
 */
#include "script_trial.hpp"

#include "fairness.hpp"

#include "engine/ads/ads.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch_plan.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/tutorial/player_tutorial_input.hpp"

#include <algorithm>
#include <cstdlib>

namespace solver {

ScriptOutcome ScriptTrial::Run(const engine::InputScript& script, int frameLimit) const {
    engine::Log::SetEcho(std::getenv("LEVEL_TRIAL_LOG") != nullptr);
    engine::Content::SetRoots({contentDir_});
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    // The store is one instance shared by successive runs: an unlock left by the run before would
    // end this one as completed after its first frame.
    store.DeleteAll();

    engine::World world;
    world.Get<engine::Audio>().OpenSilent("script trial");
    world.Get<engine::Input>().SetScript(script);
    game::RegisterScenes(world);
    world.Get<engine::Ads>().SetMode(engine::HouseNetworkMode::Fill);
    ScriptOutcome out;
    // A failed load is told apart by zero frames, since even a run that times out reports
    // frameLimit.
    if (!world.LoadFirstScene()) {
        return out;
    }
    const auto frameSeconds = static_cast<float>(kFrameSeconds);
    for (int frame = 1; frame <= frameLimit; ++frame) {
        world.Step(frameSeconds);
        out.frames = frame;
        // Looked up anew after each step; while no runner exists, x keeps its last value, or 0 if
        // none has appeared.
        if (const auto* runner = world.FindObjectOfType<game::PlayerTutorialInput>()) {
            out.x = runner->sceneObject().position().x;
        }
        if (store.GetInt("level_11_unlocked") > 0) {
            out.completed = true;
            break;
        }
    }
    return out;
}

engine::InputScript JitteredScript(const engine::InputScript& script, int k, std::uint32_t seed, int run) {
    const engine::TouchPlan moved =
        Jittered(engine::TouchPlan::FromScript(script, ScriptTrial::kFrameSeconds), k, seed, run);
    engine::InputScript out;
    for (const engine::InputEvent& e : script.events) {
        const bool touch = e.kind == engine::InputEvent::Kind::Press ||
                           e.kind == engine::InputEvent::Kind::Release ||
                           e.kind == engine::InputEvent::Kind::Tap;
        if (!touch) {
            out.events.push_back(e);
        }
    }
    for (const engine::InputEvent& e : moved.ToScript(ScriptTrial::kFrameSeconds).events) {
        out.events.push_back(e);
    }
    // The moved touches were appended after the clicks and keys, so time order must be restored.
    // Being stable, the sort leaves a click at 2.0 s ahead of a touch at 2.0 s.
    std::stable_sort(
        out.events.begin(), out.events.end(),
        [](const engine::InputEvent& a, const engine::InputEvent& b) { return a.time < b.time; });
    return out;
}

JitterRuns PlayJittered(const ScriptTrial& trial, const engine::InputScript& script, int k, int runs,
                        std::uint32_t seed) {
    JitterRuns out;
    out.k = k;
    for (int run = 0; run < runs; ++run) {
        const ScriptOutcome o = trial.Run(JitteredScript(script, k, seed, run));
        out.Add(o.completed, false, o.x);
    }
    return out;
}

} // namespace solver
