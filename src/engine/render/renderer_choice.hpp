#pragma once
// Which of SDL's renderers the game window draws with, chosen for the machine it finds. With a graphics
// card: the accelerated renderer, with vsync. With only a software GL (Mesa's llvmpipe on a machine
// without graphics drivers, in a virtual machine, on a virtual display): SDL's software renderer, its
// picture put straight into the window; a software GL would draw the same picture several times slower,
// and even the software renderer's picture, shown through a GL texture, costs more than the drawing.
// SDL_RENDER_DRIVER still picks a renderer by name (a GL one on a software GL is then handed whole
// frames painted in software), and SDL_FRAMEBUFFER_ACCELERATION, when set, still decides how a software
// picture reaches the window.
//
// The machine is looked at without starting any GL: loading even a software GL's driver costs more
// memory than the whole game.

#include <string>

struct SDL_Window;

namespace engine {

struct RendererChoice {
    // What is known of the machine before a renderer is made.
    struct Machine {
        std::string requestedDriver;     // SDL_RENDER_DRIVER, empty when not set
        bool framebufferHintSet = false; // SDL_FRAMEBUFFER_ACCELERATION set by the user
        bool graphicsCard = true;        // a GL on a graphics card can be had
        std::string why;                 // what the look at the machine found, for the log
    };
    enum class Renderer { Accelerated, Software, ByName };

    Renderer renderer = Renderer::Accelerated;
    bool straightToWindow = false; // the software renderer's picture goes into the window without GL
    // A GL renderer asked for by name where the GL draws in software: each frame is painted in software
    // and handed to it as one picture, which such a GL shows at a fraction of the cost of drawing it.
    bool paintInSoftware = false;
    std::string reason; // for the log line

    static RendererChoice For(const Machine& machine);
    // Looks at the machine the window is on: the environment, the graphics devices and, on X11, whether
    // the display offers direct rendering.
    static Machine Look(SDL_Window* window);
};

} // namespace engine
