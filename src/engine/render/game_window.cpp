#include "engine/render/game_window.hpp"

#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/input/sdl_input.hpp"
#include "engine/render/frame_pacer.hpp"
#include "engine/render/offscreen_target.hpp"
#include "engine/render/painter.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/renderer_choice.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

struct GameWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Painter> painter;
    std::unique_ptr<SdlInput> feed;
    FramePacer pacer{FramePacer::SteadyClock()};
    Vector2 view{kWindowWidth, kWindowHeight};
    bool videoStarted = false;
    // Frames painted in software and shown through the renderer as one picture (see RendererChoice).
    bool paintInSoftware = false;
    std::unique_ptr<OffscreenTarget> canvas;
    SDL_Texture* frame = nullptr;

    // Takes things down in dependency order: the painter and the frame texture need the renderer,
    // the renderer needs the window, and the window needs SDL's video subsystem. The checks let it
    // run after an Open that stopped halfway.
    ~Impl() {
        painter.reset();
        DropCanvas();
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
        // Full width first, then full height if that is too tall: 1000x1000 gives 1000x562, while
        // 2560x1080 would need 1440 rows and so becomes 1920x1080.
        int vh = w * 9 / 16;
        if (vh > h) {
            vh = h;
            vw = h * 16 / 9;
        }
        // Keeps the view from reaching zero in a sliver of a window: a logical size of 0 would
        // switch SDL's letterboxing off.
        vw = std::max(vw, 16);
        vh = std::max(vh, 9);
        SDL_RenderSetLogicalSize(renderer, vw, vh);
        // The canvas and its texture have the view's size, so a new size discards them and the
        // next software Paint makes them again.
        if (view.x != static_cast<float>(vw) || view.y != static_cast<float>(vh)) {
            DropCanvas();
        }
        view = {static_cast<float>(vw), static_cast<float>(vh)};
        world.Get<Renderer>().SetScreenSize(view);
        world.Get<Input>().SetScreenSize(view);
    }

    // The renderer the choice names; the software renderer, straight into the window, when that fails.
    bool CreateRenderer(const RendererChoice& choice) {
        if (choice.straightToWindow) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        if (choice.paintInSoftware) {
            // Mesa's software GL starts a drawing thread per processor; showing one finished picture a
            // frame keeps a few busy and the rest only cost waking them. The player's own setting stands.
#if defined(__unix__)
            setenv("LP_NUM_THREADS", "4", 0);
#endif
        }
        std::string how = choice.reason;
        if (choice.renderer == RendererChoice::Renderer::Software) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        } else {
            // By name, SDL_RENDER_DRIVER decides; otherwise the first accelerated renderer.
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        }
        if (renderer == nullptr) {
            // The reason is replaced too, so that the log line below tells why the software
            // renderer was used.
            how = std::string("the renderer asked for could not be made: ") + SDL_GetError();
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (renderer == nullptr) {
            return false;
        }
        SDL_RendererInfo info;
        // If the renderer's details cannot be read this stays false, and the pacer holds the
        // frames itself.
        bool vsync = false;
        if (SDL_GetRendererInfo(renderer, &info) == 0) {
            // The software renderer reports vsync but shows its frames as soon as they are drawn.
            const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
            vsync = !software && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            const bool straight =
                software && !SDL_GetHintBoolean(SDL_HINT_FRAMEBUFFER_ACCELERATION, SDL_TRUE);
            // After a fall back to the software renderer the canvas would only add a second step,
            // so the painter draws directly.
            paintInSoftware = choice.paintInSoftware && !software;
            Log::Info(std::string("Drawing with the ") + info.name + " renderer" +
                      (straight ? ", straight into the window" : "") + (vsync ? ", with vsync" : "") +
                      (paintInSoftware ? ", frames painted in software" : "") + " (" + how + ")");
        }
        // Frames are held to the display's refresh rate when vsync does not hold them.
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(window);
        const int refresh =
            display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
        pacer.SetDisplay(refresh, vsync);
        return true;
    }

    void Paint(World& world) {
        const int w = static_cast<int>(view.x), h = static_cast<int>(view.y);
        if (!paintInSoftware) {
            painter->Paint(world.Get<Renderer>().drawList(), w, h);
            return;
        }
        if (canvas == nullptr) {
            canvas = std::make_unique<OffscreenTarget>(w, h);
            frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (frame != nullptr) {
                // The canvas is a finished picture of the view's own size, so it replaces what is
                // there without blending, and nearest overrides the linear hint set in Open.
                SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
            }
        }
        canvas->Paint(world.Get<Renderer>().drawList());
        // The black bars, where the window is not 16:9.
        int outputWidth = 0, outputHeight = 0;
        SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
        if (outputWidth != w || outputHeight != h) {
            // SDL_RenderClear ignores the viewport, so it also reaches the bars outside the
            // letterboxed view. When the output matches the view there are no bars to clear.
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        }
        if (canvas->CopyTo(frame)) {
            SDL_RenderCopy(renderer, frame, nullptr, nullptr);
        }
    }

    void DropCanvas() {
        if (frame != nullptr) {
            SDL_DestroyTexture(frame);
            frame = nullptr;
        }
        canvas.reset();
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
    const RendererChoice choice = RendererChoice::For(RendererChoice::Look(m.window));
    if (!m.CreateRenderer(choice)) {
        Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
        return false;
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
        m.feed->Feed(e, m.view);
    }
    // The window follows the wish (F11, which Input answers, or the game's options); a refusal takes the
    // wish back, so that the game shows and saves the mode the window is really in.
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
    // Paced after the frame is on show, so the sleep delays the next frame and not this one.
    impl_->pacer.FrameShown();
}

bool GameWindow::Screenshot(World& world, const std::filesystem::path& file) {
    Impl& m = *impl_;
    // Read back before the frame is shown: after showing, the back buffer's content is undefined.
    m.Paint(world);
    SDL_Rect viewport;
    SDL_RenderGetViewport(m.renderer, &viewport);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(m.renderer, &sx, &sy);
    // The viewport is in logical units and the scale turns it back into output pixels; rounding
    // keeps a product such as 1279.9999 from losing a column.
    const int w = static_cast<int>(std::lround(static_cast<float>(viewport.w) * sx));
    const int h = static_cast<int>(std::lround(static_cast<float>(viewport.h) * sy));
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // A null rectangle reads the whole viewport, so the black bars are left out and the surface
    // needs just the size worked out above.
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
