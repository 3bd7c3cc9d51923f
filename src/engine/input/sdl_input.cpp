/*
 * Translates SDL events in two ways: into holds, moves and releases of the touch's sources, and
 * into key names queued straight into the input. Controller events take their own path, where the
 * pads' list of held A buttons decides whether the pad source holds or lets go. Input applies what
 * it was given at the start of its next frame. The order of the events is kept by handling each
 * one as it arrives.
 */
#include "engine/input/sdl_input.hpp"

#include "engine/input/input.hpp"

#include <SDL.h>

namespace engine {
namespace {

// The buttons the game answers, by the names Input knows them by.
const char* PadButtonName(std::uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return "PadA";
    case SDL_CONTROLLER_BUTTON_B:
        return "PadB";
    case SDL_CONTROLLER_BUTTON_BACK:
        return "PadBack";
    case SDL_CONTROLLER_BUTTON_START:
        return "PadStart";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "PadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "PadDown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "PadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "PadRight";
    default:
        return nullptr;
    }
}

} // namespace

void SdlInput::LoseFocus() {
    touch_.LetGoAll();
    input_.QueueFocusLost();
}

bool SdlInput::FeedPad(const SDL_Event& e, Vector2 view) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added pad `which` is a device index; for a removed pad and for buttons it is the
        // instance id. Open and Close take them accordingly.
        return pads_.Open(e.cdevice.which);
    case SDL_CONTROLLERDEVICEREMOVED: {
        // Noted before Close changes the list, because only the last holding pad may end the
        // touch: with A down on two pads, pulling one out leaves it held.
        const bool wasHolding = pads_.anyHolding();
        const bool closed = pads_.Close(e.cdevice.which);
        // A pad pulled out with A down lets go of the touch.
        if (wasHolding && !pads_.anyHolding()) {
            touch_.LetGo(TouchSources::Source::Pad, touch_.position());
        }
        return closed;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
            pads_.SetHolding(e.cbutton.which, down);
            // Like a key, A lands where a held pointer is, else at the view's centre.
            const Vector2 at = touch_.held() ? touch_.position() : view * 0.5f;
            // All pads share one source. When two hold A and one lets go, anyHolding is still true
            // and the source is held on; the second release lets it go.
            if (pads_.anyHolding()) {
                touch_.Hold(TouchSources::Source::Pad, at);
            } else {
                touch_.LetGo(TouchSources::Source::Pad, at);
            }
        }
        // A comes through here as well, so one press is both a touch and the key "PadA".
        const char* name = PadButtonName(e.cbutton.button);
        if (down && name != nullptr) {
            input_.QueueKey(name);
        }
        // The release of a named button counts as used although it queues nothing. A button
        // without a name, such as a shoulder button, is left to the caller.
        return name != nullptr;
    }
    default:
        return false;
    }
}

bool SdlInput::Feed(const SDL_Event& e, Vector2 view) {
    using Source = TouchSources::Source;
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        return FeedPad(e, view);
    case SDL_WINDOWEVENT:
        if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) {
            return false;
        }
        LoseFocus();
        return true;
    case SDL_APP_WILLENTERBACKGROUND:
        // If the focus loss arrives as well in the same frame, Input still sees a single pause
        // request, since both only set its flag.
        LoseFocus();
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches come as finger events; the mouse events SDL makes from them are left out.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
            return false;
        }
        const Vector2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            touch_.Hold(Source::Mouse, at);
        } else {
            touch_.LetGo(Source::Mouse, at);
        }
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) {
            return false;
        }
        touch_.Move(Source::Mouse, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // Finger positions are fractions of the view, unlike the mouse's pixels: 0.25 across a
        // view 1280 wide is 320.
        const Vector2 at{e.tfinger.x * view.x, e.tfinger.y * view.y};
        if (e.type == SDL_FINGERDOWN) {
            touch_.FingerDown(e.tfinger.fingerId, at);
        } else if (e.type == SDL_FINGERUP) {
            touch_.FingerUp(e.tfinger.fingerId, at);
        } else {
            touch_.FingerMove(e.tfinger.fingerId, at);
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Keycode key = e.key.keysym.sym;
        // Repeats are used up here; otherwise a key held down would be queued as a new press again
        // and again.
        if (e.key.repeat != 0) {
            return true;
        }
        if (key == SDLK_SPACE || key == SDLK_UP) {
            const Source s = key == SDLK_SPACE ? Source::Space : Source::Up;
            // A key press lands where a held pointer is, else at the view's centre.
            const Vector2 at = touch_.held() ? touch_.position() : view * 0.5f;
            if (e.type == SDL_KEYDOWN) {
                touch_.Hold(s, at);
            } else {
                touch_.LetGo(s, at);
            }
        }
        // Space and Up get here too, so they count as keys besides holding the touch. SDL may
        // reuse the buffer behind SDL_GetKeyName at its next call, which is fine because QueueKey
        // copies the name at once.
        if (e.type == SDL_KEYDOWN) {
            input_.QueueKey(key == SDLK_AC_BACK ? "Escape" : SDL_GetKeyName(key));
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace engine
