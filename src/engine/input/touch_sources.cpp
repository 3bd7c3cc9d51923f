/*
 * Keeps one bit per source in `held_` and turns its changes into events on `Input`: going from no
 * bits to some queues a press, going back to none queues a release. The finger calls filter by id
 * first, then use Hold, LetGo and Move like the other sources. `last_` remembers the latest
 * accepted place, which LetGoAll needs for its release.
 */
#include "engine/input/touch_sources.hpp"

#include "engine/input/input.hpp"

namespace engine {

void TouchSources::Hold(Source source, Vector2 at) {
    const auto bit = static_cast<std::uint8_t>(source);
    if ((held_ & bit) != 0) {
        return;
    }
    const bool was = held_ != 0;
    held_ |= bit;
    last_ = at;
    if (!was) {
        if (source == Source::Finger || source == Source::Mouse) {
            input_.QueuePress(at);
        } else {
            input_.QueueKeyPress(at);
        }
    }
}

void TouchSources::LetGo(Source source, Vector2 at) {
    const auto bit = static_cast<std::uint8_t>(source);
    if ((held_ & bit) == 0) {
        return;
    }
    held_ &= static_cast<std::uint8_t>(~bit);
    last_ = at;
    // With Mouse (2) and Space (4) held, letting Mouse go leaves 4, so the release waits for
    // Space.
    if (held_ == 0) {
        input_.QueueRelease(at);
    }
}

void TouchSources::LetGoAll() {
    finger_ = -1;
    if (held_ != 0) {
        held_ = 0;
        input_.QueueRelease(last_);
    }
}

void TouchSources::Move(Source source, Vector2 at) {
    if ((held_ & static_cast<std::uint8_t>(source)) != 0) {
        last_ = at;
        input_.QueueMove(at);
    }
}

void TouchSources::FingerDown(std::int64_t finger, Vector2 at) {
    if (finger_ < 0) {
        finger_ = finger;
        Hold(Source::Finger, at);
    }
}

void TouchSources::FingerUp(std::int64_t finger, Vector2 at) {
    if (finger == finger_) {
        finger_ = -1;
        LetGo(Source::Finger, at);
    }
}

void TouchSources::FingerMove(std::int64_t finger, Vector2 at) {
    if (finger == finger_) {
        Move(Source::Finger, at);
    }
}

} // namespace engine
