#pragma once
// Touch input: one primary touch (multi-touch off), fed by the window (first finger, left mouse button,
// Space or Up, a game controller's A) or by an input script, and read by behaviours during the frame.
// Beside the touch, the player can ask the game to go back or to pause; the game's back and pause paths
// subscribe to those requests. F11, from the window or a script, flips Device's full-screen wish.

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/input/input_script.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Input : public Subsystem {
public:
    int Order() const override { return -100; }

    // The primary touch in this frame.
    bool touchHeld() const { return held_ && !captured_; }
    bool touchBegan() const { return began_ && !captured_; }
    bool touchEnded() const { return ended_ && !captured_; }
    // Something over the whole screen (a video ad) takes this frame's touch: for everyone else there is
    // none this frame. The touch itself goes on; it shows again once nothing takes it.
    void CaptureTouch() { captured_ = true; }
    // Whether the touch went down from a pointer (a finger, the mouse, a script) rather than a key or a
    // controller's button, which press at the view's centre: only a pointer's touch taps the user
    // interface.
    bool touchFromPointer() const { return pointer_; }
    // Screen position in window pixels of the last press or move.
    Vector2 touchPosition() const { return position_; }
    // A key pressed this frame ("Escape", "F11", ...); a game controller's buttons are keys too ("PadA",
    // "PadB", "PadStart", "PadBack", "PadUp", "PadDown", "PadLeft", "PadRight").
    bool KeyPressed(std::string_view key) const;
    // Something over the whole screen (a video ad) takes this frame's keys: for everyone else none was
    // pressed, so no focus moves and no button is pressed from the keys beneath it.
    void TakeKeys() { keysTaken_ = true; }

    // Back: Escape (a phone's back key arrives as Escape), a controller's B or Back. The game closes what
    // is open, or pauses a running level.
    bool backRequested() const { return back_ && !requestsTaken_; }
    // Pause: a controller's Start, or the window losing the focus (the game going to the background on a
    // phone). The game pauses a running level; elsewhere it is nothing.
    bool pauseRequested() const { return pause_ && !requestsTaken_; }
    // Something over the whole screen (a video ad) answers this frame's requests itself: for everyone
    // else there are none this frame.
    void TakeRequests() { requestsTaken_ = true; }
    // Raised once in the frame of a request nothing took, after the frame's per-frame hooks.
    Event<> onBackRequested;
    Event<> onPauseRequested;

    // Only one touch is reported at a time; switching it on changes nothing here (there is one primary
    // touch either way) but is remembered for the platform.
    void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
    bool multiTouchEnabled() const { return multiTouch_; }

    // Raw events, applied at the start of the next frame in the order given.
    void QueuePress(Vector2 screen);
    // A press from a key or a controller's button (see touchFromPointer).
    void QueueKeyPress(Vector2 screen);
    void QueueRelease(Vector2 screen);
    void QueueMove(Vector2 screen);
    void QueueKey(std::string_view key);
    // The window lost the focus: a pause request.
    void QueueFocusLost();

    // Events from a script fire in the first frame whose unscaled game time (the run's clock, which goes on
    // while the game is paused) has reached theirs.
    void SetScript(InputScript script);
    // Where the screen is (script presses land at its centre).
    void SetScreenSize(Vector2 size) { screenSize_ = size; }
    Vector2 screenSize() const { return screenSize_; }
    // Turns a UI path into a screen point for "click"; set by the user interface. Returns false when the
    // object is not there (the click is then logged and dropped).
    std::function<bool(std::string_view path, Vector2& screen)> resolveClick;

    void BeginFrame(World& world) override;
    void AfterUpdate(World& world) override;

private:
    struct Raw {
        enum class Kind { Press, KeyPress, Release, Move, Key, FocusLost } kind;
        Vector2 position;
        std::string key;
    };
    void Apply(const Raw& raw);

    std::vector<Raw> queue_;
    std::vector<Raw> applying_;
    InputScript script_;
    std::size_t nextScriptEvent_ = 0;
    bool releaseNextFrame_ = false;
    std::vector<std::string> keysThisFrame_;
    Vector2 position_;
    Vector2 screenSize_{1280.0f, 720.0f};
    bool held_ = false;
    bool began_ = false;
    bool ended_ = false;
    bool pointer_ = true;
    bool back_ = false;
    bool pause_ = false;
    bool requestsTaken_ = false;
    bool captured_ = false;
    bool keysTaken_ = false;
    bool multiTouch_ = true;
};

} // namespace engine
