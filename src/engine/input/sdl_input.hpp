#pragma once
// Feeds a window's SDL events into the engine's input: pointers, Space, Up and a game controller's A into
// the one primary touch (see TouchSources), every key press by its SDL name ("Escape", "F11", ...), the
// Android back button as "Escape", a controller's buttons as "PadA", "PadStart", ..., and the window
// losing the focus. Positions are pixels of the letterboxed view (the renderer's logical size, from its
// top-left corner).

#include "engine/core/math.hpp"
#include "engine/input/game_pads.hpp"
#include "engine/input/touch_sources.hpp"

union SDL_Event;

namespace engine {

class Input;

class SdlInput {
public:
    explicit SdlInput(Input& input) : input_(input), touch_(input) {}
    // Returns true when it used the event.
    bool Feed(const SDL_Event& event, Vector2 viewSize);

    const GamePads& pads() const { return pads_; }

private:
    bool FeedPad(const SDL_Event& event, Vector2 viewSize);
    // Keys, the touch and the focus leave together: nothing that was held is seen coming up.
    void LoseFocus();

    Input& input_;
    TouchSources touch_;
    GamePads pads_;
};

} // namespace engine
