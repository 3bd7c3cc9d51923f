// The window's renderer for the machine it finds: a graphics card gets the accelerated renderer; a
// machine whose only GL draws in software gets SDL's software renderer straight into the window; the
// renderer named by SDL_RENDER_DRIVER is always the one made (a GL one on a software GL is handed frames
// painted in software), and SDL_FRAMEBUFFER_ACCELERATION, when set, decides how a software picture
// reaches the window.

#include "engine/render/renderer_choice.hpp"

#include <gtest/gtest.h>

namespace {

using engine::RendererChoice;
using R = RendererChoice::Renderer;

TEST(RendererChoiceTest, FitsTheMachineAndKeepsWhatTheUserAsked) {
    struct Case {
        const char* name;
        RendererChoice::Machine machine;
        R renderer;
        bool straightToWindow;
        bool paintInSoftware;
    };
    const Case cases[] = {
        {"graphics card", {"", false, true, "a graphics device was found"}, R::Accelerated, false, false},
        {"software GL only", {"", false, false, "no graphics device in /dev/dri"}, R::Software, true, false},
        {"software GL, picture path set by the user",
         {"", true, false, "no device"},
         R::Software,
         false,
         false},
        {"software asked for, no graphics card",
         {"software", false, false, "no device"},
         R::Software,
         true,
         false},
        {"software asked for on a graphics card",
         {"software", false, true, "found"},
         R::Software,
         false,
         false},
        {"opengl asked for, no graphics card", {"opengl", false, false, "no device"}, R::ByName, false, true},
        {"opengl asked for on a graphics card", {"opengl", false, true, "found"}, R::ByName, false, false},
    };
    for (const Case& c : cases) {
        const RendererChoice choice = RendererChoice::For(c.machine);
        EXPECT_EQ(choice.renderer, c.renderer) << c.name;
        EXPECT_EQ(choice.straightToWindow, c.straightToWindow) << c.name;
        EXPECT_EQ(choice.paintInSoftware, c.paintInSoftware) << c.name;
        EXPECT_FALSE(choice.reason.empty()) << c.name;
    }
}

TEST(RendererChoiceTest, TheReasonSaysWhatWasFound) {
    RendererChoice::Machine m;
    m.graphicsCard = false;
    m.why = "no graphics device in /dev/dri";
    EXPECT_NE(RendererChoice::For(m).reason.find("no graphics device"), std::string::npos);
    m.requestedDriver = "opengl";
    EXPECT_NE(RendererChoice::For(m).reason.find("SDL_RENDER_DRIVER"), std::string::npos);
}

} // namespace
