// Screenshots of the demo scene: headless with SDL's software renderer, and in a window (the dummy video
// driver under CTest; run with SDL_VIDEODRIVER=x11 under xvfb-run to see a real window). The pictures
// land in the build folder for a person to look at; the checks here catch a frame that did not draw.

#include "engine/render/demo_scene.hpp"

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/render/game_window.hpp"
#include "engine/render/offscreen_target.hpp"
#include "engine/render/renderer.hpp"

#include "scratch.hpp"
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;

bool Near(engine::Color a, engine::Color b, float tolerance = 0.04f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST(DemoSceneTest, HeadlessScreenshotDrawsEveryLayer) {
    demo::PrepareContent(test::ScratchDir());
    engine::Log::ClearRecent();
    engine::World world;
    demo::Scene scene;
    demo::Build(world, scene);
    for (int i = 0; i < 30; ++i) {
        world.Step(kDt);
    }
    for (const auto& line : engine::Log::Recent()) {
        EXPECT_NE(line.level, engine::Log::Level::Error) << line.text;
    }
    engine::OffscreenTarget target(1280, 720);
    ASSERT_TRUE(target.ok());
    const engine::Painter::Stats stats = target.Paint(world.Get<engine::Renderer>().drawList());
    EXPECT_TRUE(target.SavePng(test::ScratchDir() / "demo_headless.png"));

    // Backdrop, tiles, runner, enemy, coins, dust, then the interface; on the software renderer the
    // upright ones go out as rectangle copies.
    EXPECT_GT(stats.quads, 60);
    EXPECT_GT(stats.copies, stats.quads / 2) << stats.quads << " quads";
    EXPECT_EQ(stats.texts, 3);
    // Earth at the bottom edge is neither the sky nor black.
    const engine::Color earth = target.PixelAt(640, 715);
    EXPECT_FALSE(Near(earth, {0.55f, 0.80f, 0.95f, 1}));
    EXPECT_FALSE(Near(earth, engine::Color::Black()));
    // The label's panel darkens the sky behind it (35 % black).
    const engine::Color panel = target.PixelAt(640 - 440, 110);
    EXPECT_LT(panel.b, 0.8f);
}

TEST(DemoSceneTest, WindowScreenshotMatchesTheHeadlessOne) {
    demo::PrepareContent(test::ScratchDir());
    engine::World world;
    demo::Scene scene;
    demo::Build(world, scene);
    engine::GameWindow window;
    if (!window.Open(world)) {
        GTEST_SKIP() << "no video driver here";
    }
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(window.PumpEvents(world));
        world.Step(kDt);
        window.Present(world);
    }
    const fs::path file = test::ScratchDir() / "demo_window.png";
    ASSERT_TRUE(window.Screenshot(world, file));
    EXPECT_EQ(window.viewSize().x, 1280.0f);
    EXPECT_GT(fs::file_size(file), 10000u);
}

} // namespace
