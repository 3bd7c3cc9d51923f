#include "engine/input/sdl_input.hpp"

#include "engine/input/input.hpp"

#include <SDL.h>

namespace engine {

bool SdlInput::Feed(const SDL_Event& e, Vector2 view) {
    using Source = TouchSources::Source;
    switch (e.type) {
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
