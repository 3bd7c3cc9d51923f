#pragma once
// Folds the window's pointers, keys and game controllers into the one primary touch: the first finger,
// the left mouse button, Space, Up and a controller's A each hold it; it goes down when the first of them
// does and comes up when the last one lets go. Only the first finger counts: others that go down while it is
// held are ignored (multi-touch off).

#include "engine/core/math.hpp"

#include <cstdint>

namespace engine {

class Input;

class TouchSources {
public:
    enum class Source : std::uint8_t { Finger = 1, Mouse = 2, Space = 4, Up = 8, Pad = 16 };

    explicit TouchSources(Input& input) : input_(input) {}

    void Hold(Source source, Vector2 at);
    void LetGo(Source source, Vector2 at);
    // Every source lets go (the window lost the focus and will not see them come up).
    void LetGoAll();
    // A pointer that holds the touch moved.
    void Move(Source source, Vector2 at);
    // Fingers by id: only the first one down becomes the touch's finger.
    void FingerDown(std::int64_t finger, Vector2 at);
    void FingerUp(std::int64_t finger, Vector2 at);
    void FingerMove(std::int64_t finger, Vector2 at);

    bool held() const { return held_ != 0; }
    // Where the touch is: where a key press lands when no pointer holds it.
    Vector2 position() const { return last_; }

private:
    Input& input_;
    std::uint8_t held_ = 0;
    std::int64_t finger_ = -1; // the touch's finger while it is down
    Vector2 last_;
};

} // namespace engine
