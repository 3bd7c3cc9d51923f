#include "engine/render/renderer_choice.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace engine {
namespace {

bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Mesa's switch for drawing in software even where there is a graphics card.
bool SoftwareGlForced() {
    const char* value = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    return value != nullptr && *value != '\0' && std::string_view(value) != "0" &&
           std::string_view(value) != "false";
}

// A graphics device that can draw (a render node, /dev/dri/renderD*); on other systems one is assumed.
bool RenderDeviceFound() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return false;
#else
    return true;
#endif
}

// Whether an X11 display offers direct rendering (DRI3 or DRI2), without which GL on it is software
// (a virtual display, a remote one). Other window systems answer yes. libX11 is already loaded by SDL's
// X11 driver; its query is looked up rather than linked.
bool DisplayRendersDirectly(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &wm) != SDL_TRUE || wm.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (x11 == nullptr) {
        return true;
    }
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(x11, "XQueryExtension"));
    bool direct = true;
    if (query != nullptr) {
        int opcode = 0, event = 0, error = 0;
        direct = query(wm.info.x11.display, "DRI3", &opcode, &event, &error) != 0 ||
                 query(wm.info.x11.display, "DRI2", &opcode, &event, &error) != 0;
    }
    SDL_UnloadObject(x11);
    return direct;
#else
    (void)window;
    return true;
#endif
}

} // namespace

RendererChoice::Machine RendererChoice::Look(SDL_Window* window) {
    Machine m;
    if (const char* name = std::getenv("SDL_RENDER_DRIVER")) {
        m.requestedDriver = name;
    }
    m.framebufferHintSet = EnvironmentSet("SDL_FRAMEBUFFER_ACCELERATION");
    if (SoftwareGlForced()) {
        m.graphicsCard = false;
        m.why = "LIBGL_ALWAYS_SOFTWARE is set";
    } else if (!RenderDeviceFound()) {
        m.graphicsCard = false;
        m.why = "no graphics device in /dev/dri";
    } else if (!DisplayRendersDirectly(window)) {
        m.graphicsCard = false;
        m.why = "the display offers no direct rendering";
    } else {
        m.why = "a graphics device was found";
    }
    return m;
}

RendererChoice RendererChoice::For(const Machine& machine) {
    RendererChoice c;
    const bool software = machine.requestedDriver == "software";
    if (!machine.requestedDriver.empty()) {
        c.renderer = software ? Renderer::Software : Renderer::ByName;
        c.reason = "asked for by SDL_RENDER_DRIVER";
    } else if (machine.graphicsCard) {
        c.renderer = Renderer::Accelerated;
        c.reason = machine.why;
    } else {
        c.renderer = Renderer::Software;
        c.reason = machine.why + ": the only GL would draw in software";
    }
    c.straightToWindow =
        c.renderer == Renderer::Software && !machine.graphicsCard && !machine.framebufferHintSet;
    c.paintInSoftware = c.renderer == Renderer::ByName && !machine.graphicsCard;
    return c;
}

} // namespace engine
