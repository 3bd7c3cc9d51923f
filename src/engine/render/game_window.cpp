#include "engine/render/game_window.hpp"

#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/input/sdl_input.hpp"
#include "engine/render/offscreen_target.hpp"
#include "engine/render/painter.hpp"
#include "engine/render/renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

struct GameWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Painter> painter;
    std::unique_ptr<SdlInput> feed;
    Vector2 view{kWindowWidth, kWindowHeight};
    bool videoStarted = false;

    ~Impl() {
        painter.reset();
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        if (videoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    // The largest 16:9 view in the window's pixels; SDL letterboxes it and maps pointer events into it.
    void FitView(World& world) {
        int w = kWindowWidth, h = kWindowHeight;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        int vw = w;
        int vh = w * 9 / 16;
        if (vh > h) {
            vh = h;
            vw = h * 16 / 9;
        }
        vw = std::max(vw, 16);
        vh = std::max(vh, 9);
        SDL_RenderSetLogicalSize(renderer, vw, vh);
        view = {static_cast<float>(vw), static_cast<float>(vh)};
        world.Get<Renderer>().SetScreenSize(view);
        world.Get<Input>().SetScreenSize(view);
    }

    void Paint(World& world) {
        painter->Paint(world.Get<Renderer>().drawList(), static_cast<int>(view.x), static_cast<int>(view.y));
    }
};

GameWindow::GameWindow() : impl_(std::make_unique<Impl>()) {}
GameWindow::~GameWindow() = default;

Vector2 GameWindow::viewSize() const {
    return impl_->view;
}

bool GameWindow::Open(World& world) {
    Impl& m = *impl_;
    // Touches arrive as finger events only, and the picture is smoothed when it is scaled.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("No window: SDL video could not start: ") + SDL_GetError());
        return false;
    }
    m.videoStarted = true;
    m.window = SDL_CreateWindow("Seasons Run", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                kWindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m.window == nullptr) {
        Log::Error(std::string("No window: ") + SDL_GetError());
        return false;
    }
    m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (m.renderer == nullptr) {
        m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (m.renderer == nullptr) {
        Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m.renderer, &info) == 0) {
        Log::Info(std::string("Drawing with the ") + info.name + " renderer");
    }
    m.painter = std::make_unique<Painter>(m.renderer);
    m.feed = std::make_unique<SdlInput>(world.Get<Input>());
    m.FitView(world);
    return true;
}

bool GameWindow::PumpEvents(World& world) {
    Impl& m = *impl_;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) {
            return false;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            m.FitView(world);
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
            Device::SetFullScreen(!Device::FullScreen());
        }
        m.feed->Feed(e, m.view);
    }
    // The window follows the wish (F11 above, or the game's options).
    const bool full = (SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (full != Device::FullScreen() &&
        SDL_SetWindowFullscreen(m.window, Device::FullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error(std::string("The window cannot change to full screen or back: ") + SDL_GetError());
        Device::SetFullScreen(full);
    }
    return true;
}

void GameWindow::Present(World& world) {
    impl_->Paint(world);
    SDL_RenderPresent(impl_->renderer);
}

bool GameWindow::Screenshot(World& world, const std::filesystem::path& file) {
    Impl& m = *impl_;
    // Read back before the frame is shown: after showing, the back buffer's content is undefined.
    m.Paint(world);
    SDL_Rect viewport;
    SDL_RenderGetViewport(m.renderer, &viewport);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(m.renderer, &sx, &sy);
    const int w = static_cast<int>(std::lround(static_cast<float>(viewport.w) * sx));
    const int h = static_cast<int>(std::lround(static_cast<float>(viewport.h) * sy));
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot == nullptr ||
        SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
        Log::Error("Screenshot " + file.string() + ": the window's pixels cannot be read: " + SDL_GetError());
        if (shot != nullptr) {
            SDL_FreeSurface(shot);
        }
        return false;
    }
    const bool saved = SaveSurfacePng(shot, file);
    SDL_FreeSurface(shot);
    return saved;
}

} // namespace engine
