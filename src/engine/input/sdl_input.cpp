#include "engine/input/sdl_input.hpp"

#include "engine/input/input.hpp"

#include <SDL.h>

namespace engine {

void SdlInput::Hold(Source source, Vector2 at, Input& input) {
    const bool was = held_ != 0;
    held_ |= source;
    last_ = at;
    if (!was) {
        input.QueuePress(at);
    } else if (source == Finger || source == Mouse) {
        input.QueueMove(at);
    }
}

void SdlInput::LetGo(Source source, Vector2 at, Input& input) {
    if ((held_ & source) == 0) {
        return;
    }
    held_ &= static_cast<std::uint8_t>(~source);
    last_ = at;
    if (held_ == 0) {
        input.QueueRelease(at);
    }
}

bool SdlInput::Feed(const SDL_Event& e, Input& input, Vector2 screen) {
    const Vector2 centre = screen * 0.5f;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches come as finger events; the mouse events SDL makes from them are left out.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
            return false;
        }
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            Hold(Mouse, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, input);
        } else {
            LetGo(Mouse, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, input);
        }
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || (held_ & Mouse) == 0) {
            return false;
        }
        last_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        input.QueueMove(last_);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        const Vector2 at{e.tfinger.x * screen.x, e.tfinger.y * screen.y};
        if (e.type == SDL_FINGERDOWN && finger_ < 0) {
            finger_ = e.tfinger.fingerId;
            Hold(Finger, at, input);
        } else if (e.tfinger.fingerId == finger_) {
            if (e.type == SDL_FINGERUP) {
                finger_ = -1;
                LetGo(Finger, at, input);
            } else {
                last_ = at;
                input.QueueMove(at);
            }
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Keycode key = e.key.keysym.sym;
        const bool down = e.type == SDL_KEYDOWN;
        if (key == SDLK_SPACE || key == SDLK_UP) {
            if (e.key.repeat == 0) {
                const Source s = key == SDLK_SPACE ? Space : Up;
                if (down) {
                    Hold(s, held_ != 0 ? last_ : centre, input);
                } else {
                    LetGo(s, last_, input);
                }
            }
        }
        if (down && e.key.repeat == 0) {
            input.QueueKey(key == SDLK_AC_BACK ? "Escape" : SDL_GetKeyName(key));
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace engine
