/*
 * Collects raw touch, key and focus events in a queue and turns them into the state of one frame.
 * The Queue methods only append; BeginFrame clears the per-frame flags, adds a pending tap release
 * and the script events that are due, then runs the queue through Apply in order. Queries during
 * the frame read the resulting flags, which the Take and Capture calls mask until the next
 * BeginFrame. AfterUpdate raises the back and pause requests still unmasked.
 */
#include "engine/input/input.hpp"

#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

#include <algorithm>

namespace engine {
namespace {

bool IsBackKey(std::string_view key) {
    return key == "Escape" || key == "PadB" || key == "PadBack";
}

bool IsPauseKey(std::string_view key) {
    return key == "PadStart";
}

} // namespace

bool Input::KeyPressed(std::string_view key) const {
    return !keysTaken_ &&
           std::find(keysThisFrame_.begin(), keysThisFrame_.end(), key) != keysThisFrame_.end();
}

void Input::QueuePress(Vector2 screen) {
    queue_.push_back({Raw::Kind::Press, screen, {}});
}
void Input::QueueKeyPress(Vector2 screen) {
    queue_.push_back({Raw::Kind::KeyPress, screen, {}});
}
void Input::QueueRelease(Vector2 screen) {
    queue_.push_back({Raw::Kind::Release, screen, {}});
}
void Input::QueueMove(Vector2 screen) {
    queue_.push_back({Raw::Kind::Move, screen, {}});
}
void Input::QueueKey(std::string_view key) {
    queue_.push_back({Raw::Kind::Key, {}, std::string(key)});
}

void Input::QueueFocusLost() {
    queue_.push_back({Raw::Kind::FocusLost, {}, {}});
}

void Input::SetScript(InputScript script) {
    script_ = std::move(script);
    nextScriptEvent_ = 0;
}

void Input::BeginFrame(World& world) {
    // held_, position_ and pointer_ are not reset here, because a touch spans frames.
    began_ = false;
    ended_ = false;
    back_ = false;
    pause_ = false;
    requestsTaken_ = false;
    captured_ = false;
    keysTaken_ = false;
    keysThisFrame_.clear();

    const Vector2 centre = screenSize_ * 0.5f;
    if (releaseNextFrame_) {
        releaseNextFrame_ = false;
        // The release goes ahead of everything already queued, so a new press in this frame finds
        // the touch up and counts as begun. Placed behind, it would end that press instead.
        queue_.insert(queue_.begin(), Raw{Raw::Kind::Release, position_, {}});
    }
    // Scripted events due by the run's clock (unscaled game time: it goes on while the game is paused).
    const double now = world.time().unscaledTime + 1e-9;
    // The loop stops at the first event not yet due, so it relies on time order; the 1e-9 absorbs
    // rounding in the clock.
    while (nextScriptEvent_ < script_.events.size() && script_.events[nextScriptEvent_].time <= now) {
        const InputEvent& e = script_.events[nextScriptEvent_++];
        switch (e.kind) {
        case InputEvent::Kind::Press:
            queue_.push_back({Raw::Kind::Press, centre, {}});
            break;
        case InputEvent::Kind::Release:
            queue_.push_back({Raw::Kind::Release, position_, {}});
            break;
        case InputEvent::Kind::Tap:
            queue_.push_back({Raw::Kind::Press, centre, {}});
            // Two taps due in one frame share this flag: the second press finds the touch held, so
            // they make one touch with one release.
            releaseNextFrame_ = true;
            break;
        case InputEvent::Kind::Click: {
            Vector2 point;
            if (resolveClick && resolveClick(e.argument, point)) {
                queue_.push_back({Raw::Kind::Press, point, {}});
                releaseNextFrame_ = true;
            } else {
                Log::Error("Scripted click: no UI object at '" + e.argument + "'");
            }
            break;
        }
        case InputEvent::Kind::Key:
            queue_.push_back({Raw::Kind::Key, {}, e.argument});
            break;
        }
    }

    // Anything queued while the loop runs lands in queue_ for the next frame, not in the vector
    // being walked.
    applying_.swap(queue_);
    for (const Raw& raw : applying_) {
        Apply(raw);
    }
    applying_.clear();
}

void Input::AfterUpdate(World&) {
    if (backRequested()) {
        onBackRequested.Raise();
    }
    // Tested after the back handlers have run, so a handler that calls TakeRequests also
    // suppresses the pause.
    if (pauseRequested()) {
        onPauseRequested.Raise();
    }
}

void Input::Apply(const Raw& raw) {
    switch (raw.kind) {
    case Raw::Kind::Press:
    case Raw::Kind::KeyPress:
        // A press while held only moves the position. A press and release in one frame set both
        // began_ and ended_, so a touch shorter than a frame still shows.
        if (!held_) {
            began_ = true;
            pointer_ = raw.kind == Raw::Kind::Press;
        }
        held_ = true;
        position_ = raw.position;
        break;
    case Raw::Kind::Release:
        if (held_) {
            ended_ = true;
        }
        held_ = false;
        position_ = raw.position;
        break;
    case Raw::Kind::Move:
        position_ = raw.position;
        break;
    case Raw::Kind::Key:
        // F11 flips full screen wherever the game is (a video on the screen takes the other keys, not
        // this one); the window follows from its next frame.
        if (raw.key == "F11") {
            Device::SetFullScreen(!Device::FullScreen());
        }
        keysThisFrame_.push_back(raw.key);
        back_ = back_ || IsBackKey(raw.key);
        pause_ = pause_ || IsPauseKey(raw.key);
        break;
    case Raw::Kind::FocusLost:
        pause_ = true;
        break;
    }
}

} // namespace engine
