#pragma once
// Feeds a window's SDL events into the engine's input: pointers and Space and Up into the one primary
// touch (see TouchSources), and every key press by its SDL name ("Escape", "F11", ...), the Android back
// button as "Escape". Positions are pixels of the letterboxed view (the renderer's logical size, from
// its top-left corner).

#include "engine/core/math.hpp"
#include "engine/input/touch_sources.hpp"

union SDL_Event;

namespace engine {

class Input;

class SdlInput {
public:
    explicit SdlInput(Input& input) : input_(input), touch_(input) {}
    // Returns true when it used the event.
    bool Feed(const SDL_Event& event, Vector2 viewSize);

private:
    Input& input_;
    TouchSources touch_;
};

} // namespace engine
