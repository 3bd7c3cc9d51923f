#include "engine/input/touch_plan.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

void TouchPlan::Add(Touch touch) {
    if (touch.releaseFrame <= touch.pressFrame) {
        touch.releaseFrame = touch.pressFrame + 1;
    }
    const auto at =
        std::lower_bound(touches.begin(), touches.end(), touch,
                         [](const Touch& a, const Touch& b) { return a.pressFrame < b.pressFrame; });
    // A press needs the touch up in the frame before it: the one before ends in time, this one ends before
    // the next begins.
    if (at != touches.begin()) {
        Touch& before = *(at - 1);
        if (before.pressFrame >= touch.pressFrame - 1) {
            return; // no room for a release between them: the earlier touch already covers this frame
        }
        before.releaseFrame = std::min(before.releaseFrame, touch.pressFrame - 1);
    }
    if (at != touches.end()) {
        if (at->pressFrame <= touch.pressFrame + 1) {
            return;
        }
        touch.releaseFrame = std::min(touch.releaseFrame, at->pressFrame - 1);
    }
    touches.insert(at, touch);
}

int TouchPlan::lastFrame() const {
    return touches.empty() ? 0 : touches.back().releaseFrame;
}

namespace {
double EventTime(int frame, double frameSeconds) {
    return (frame - 0.5) * frameSeconds;
}
} // namespace

InputScript TouchPlan::ToScript(double frameSeconds) const {
    InputScript script;
    for (const Touch& t : touches) {
        script.events.push_back({EventTime(t.pressFrame, frameSeconds), InputEvent::Kind::Press, {}});
        script.events.push_back({EventTime(t.releaseFrame, frameSeconds), InputEvent::Kind::Release, {}});
    }
    return script;
}

std::string TouchPlan::ToText(double frameSeconds, const std::string& comment) const {
    std::string text = "# " + comment + "\n";
    char line[64];
    for (const InputEvent& e : ToScript(frameSeconds).events) {
        std::snprintf(line, sizeof line, "%.4f %s\n", e.time,
                      e.kind == InputEvent::Kind::Press ? "press" : "release");
        text += line;
    }
    return text;
}

TouchPlan TouchPlan::FromScript(const InputScript& script, double frameSeconds) {
    // The frame an event fires in: the first whose end time has reached the event's time.
    const auto frameOf = [frameSeconds](double time) {
        return std::max(1, static_cast<int>(std::ceil(time / frameSeconds - 1e-6)));
    };
    TouchPlan plan;
    int pressedAt = -1;
    for (const InputEvent& e : script.events) {
        if (e.kind == InputEvent::Kind::Press && pressedAt < 0) {
            pressedAt = frameOf(e.time);
        } else if (e.kind == InputEvent::Kind::Release && pressedAt >= 0) {
            plan.touches.push_back({pressedAt, std::max(pressedAt + 1, frameOf(e.time))});
            pressedAt = -1;
        } else if (e.kind == InputEvent::Kind::Tap) {
            const int f = frameOf(e.time);
            plan.touches.push_back({f, f + 1});
        }
    }
    if (pressedAt >= 0) {
        plan.touches.push_back({pressedAt, pressedAt + 100000});
    }
    return plan;
}

} // namespace engine
