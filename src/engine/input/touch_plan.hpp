#pragma once
// A plan of touches counted in frames of a fixed frame time: each touch goes down at the start of one frame
// and up at the start of a later one. It turns into an input script that replays the same frames, and is
// the solver's unit of search: two runs of one level with the same plan give the same frames.

#include "engine/input/input_script.hpp"

#include <string>
#include <vector>

namespace engine {

struct TouchPlan {
    struct Touch {
        int pressFrame = 0;   // the first frame that sees the touch held (frames count from 1)
        int releaseFrame = 0; // the first frame that sees it ended; after pressFrame
    };
    std::vector<Touch> touches; // in time order, none overlapping

    // Adds a touch and keeps the order; a touch that would overlap its neighbours is cut short (never
    // lengthened) so that every press still gets its own release.
    void Add(Touch touch);
    // The frame at which the last touch ends (0 for none).
    int lastFrame() const;

    // The script that fires each event in its frame: an event at time t fires in the first frame whose
    // game time has reached t, so each one is timed half a frame before the end of its frame.
    InputScript ToScript(double frameSeconds) const;
    // The script as an `--input` file, with a comment line first.
    std::string ToText(double frameSeconds, const std::string& comment) const;
    // A plan from an input script's presses and releases (taps last one frame); other events are left out.
    static TouchPlan FromScript(const InputScript& script, double frameSeconds);
};

} // namespace engine
