#pragma once
// A button: a tap that goes down and comes up on it (on its graphic or on a graphic below it in the
// hierarchy, when nothing that takes taps lies over it) clicks it, while it is interactable. Its target
// graphic (by default the graphic on its own object) is tinted by its state.

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class UiGraphic;

// The click listeners of a button: run-time listeners, added and removed by code, and persistent ones,
// bound by the scene content, which RemoveAllListeners keeps. A copied button (object templates) starts
// with no listeners of either kind.
class ButtonClickedEvent {
public:
    ButtonClickedEvent() = default;
    ButtonClickedEvent(const ButtonClickedEvent&) {}
    ButtonClickedEvent& operator=(const ButtonClickedEvent&) { return *this; }

    template <class F> ListenerId AddListener(F&& listener) {
        return runtime_.Add(std::forward<F>(listener));
    }
    void RemoveListener(ListenerId id) { runtime_.Remove(id); }
    // Removes every run-time listener.
    void RemoveAllListeners() { runtime_.RemoveAll(); }
    void AddPersistentListener(std::function<void()> listener) { persistent_.push_back(std::move(listener)); }

    // Persistent listeners first, then the run-time ones in the order they were added.
    void Invoke();

private:
    Event<> runtime_;
    std::vector<std::function<void()>> persistent_;
};

class UiButton : public BehaviourOf<UiButton> {
public:
    // The player's requests that press the button as a tap would (see Input): a screen's back or close
    // button answers back, a pause button both back and pause. It is pressed only while a tap at its
    // centre would reach it, so a menu laid over it keeps it from being pressed.
    enum class Shortcut : std::uint8_t {
        None,
        Back,        // Escape, a phone's back key, a controller's B
        Pause,       // a controller's Start, the window losing the focus
        BackOrPause, // either
    };

    UiButton() = default;
    UiButton(const UiButton& o);

    ButtonClickedEvent onClick;
    bool interactable = true;
    Shortcut shortcut = Shortcut::None;
    // Whether the keys' focus goes to it. A button laid over the play (a level's pause button) takes none:
    // its shortcuts reach it, and a controller's A, which is also the touch, never presses it.
    bool focusable = true;

    // The tints of the target graphic.
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // While the keys' focus is on it.
    Color focusedColor{1.0f, 0.86f, 0.42f, 1.0f};
    // Null: the graphic on the button's own object.
    UiGraphic* targetGraphic = nullptr;

    // Clicks it as a tap would (when active and interactable).
    void Press();
    // Down on it now (a touch went down on it and is still over it).
    bool isPressed() const { return pressed_; }

    void RemapReferences(const CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    UiGraphic* graphic() const;
    bool pressed_ = false;
};

} // namespace engine
