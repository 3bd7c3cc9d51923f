#pragma once
// Feeds a window's SDL events into the engine's input: the first finger, the left mouse button, Space
// and Up all hold the one primary touch (it goes down when the first of them does and comes up when the
// last lets go); other fingers are ignored while the first is down. Every key press is also queued by
// its SDL name ("Escape", "F11", ...); the Android back button counts as "Escape".
//
// Positions are screen pixels of the letterboxed view (the renderer's logical size, from the top-left).

#include "engine/core/math.hpp"

#include <cstdint>

union SDL_Event;

namespace engine {

class Input;

class SdlInput {
public:
    // Returns true when it used the event.
    bool Feed(const SDL_Event& event, Input& input, Vector2 screenSize);

private:
    enum Source : std::uint8_t { Finger = 1, Mouse = 2, Space = 4, Up = 8 };
    void Hold(Source source, Vector2 at, Input& input);
    void LetGo(Source source, Vector2 at, Input& input);

    std::uint8_t held_ = 0;
    std::int64_t finger_ = -1; // the primary finger's id while it is down
    Vector2 last_;
};

} // namespace engine
