#pragma once
// One headless run of the program's own flow from its first scene with a whole input script (clicks and
// keys as well as touches), as on a fresh data folder: how the tutorial is played, reached from the main
// menu's Play and its pop-ups answered by clicks. The run is over once the tutorial has been completed
// (the first level unlocked) or the frame limit is reached.

#include "fairness.hpp"

#include "engine/input/input_script.hpp"

#include <cstdint>
#include <filesystem>

namespace solver {

struct ScriptOutcome {
    bool completed = false; // the tutorial's last pop-up answered: level 1-1 unlocked
    int frames = 0;
    float x = 0.0f; // the tutorial runner's x in the last frame it was seen
};

class ScriptTrial {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit ScriptTrial(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

    ScriptOutcome Run(const engine::InputScript& script, int frameLimit = 6000) const;

private:
    std::filesystem::path contentDir_;
};

// `script` with each touch's press and release moved as Jittered moves a plan's (taps become one-frame
// touches); its clicks and keys stay where they are.
engine::InputScript JitteredScript(const engine::InputScript& script, int k, std::uint32_t seed, int run);

// `runs` plays of `script` jittered at k, as PlayJittered plays a level's plan; a run finishes when it
// completes the tutorial (there are no stars).
JitterRuns PlayJittered(const ScriptTrial& trial, const engine::InputScript& script, int k, int runs,
                        std::uint32_t seed);

} // namespace solver
