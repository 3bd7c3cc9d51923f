/*
 * Decides how the program shows its frames and hides that choice behind Presenter. CreatePresenter
 * checks the headless option and returns either a presenter without a window, which gives the
 * renderer and the input a fixed screen size, or one that forwards its calls to a GameWindow. Both
 * are handed the world at each call and do not keep it.
 */
#include "app/presenter.hpp"

#include "app/options.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/game_window.hpp"
#include "engine/render/offscreen_target.hpp"
#include "engine/render/renderer.hpp"

#include <memory>

namespace app {
namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;

// No window and no video driver: the frames run unseen at 1280 x 720, and a screenshot paints the last
// frame's draw list with SDL's software renderer.
class HeadlessPresenter final : public Presenter {
public:
    // Renderer and input get the same size, so that touch positions and drawn rectangles share one
    // pixel space.
    explicit HeadlessPresenter(engine::World& world) {
        const engine::Vector2 size{kScreenWidth, kScreenHeight};
        world.Get<engine::Renderer>().SetScreenSize(size);
        world.Get<engine::Input>().SetScreenSize(size);
    }

    bool PumpEvents(engine::World&) override { return true; }
    void Present(engine::World&) override {}

    bool Screenshot(engine::World& world, const std::filesystem::path& file) override {
        // The target is made at the first screenshot and then reused. One that is not ok is kept
        // as well, so each later screenshot fails in the same way.
        if (!target_) {
            target_ = std::make_unique<engine::OffscreenTarget>(kScreenWidth, kScreenHeight);
        }
        if (!target_->ok()) {
            engine::Log::Error("Screenshot " + file.string() + ": nothing to paint on");
            return false;
        }
        target_->Paint(world.Get<engine::Renderer>().drawList());
        return target_->SavePng(file);
    }

private:
    std::unique_ptr<engine::OffscreenTarget> target_;
};

class WindowPresenter final : public Presenter {
public:
    bool Open(engine::World& world) { return window_.Open(world); }
    bool PumpEvents(engine::World& world) override { return window_.PumpEvents(world); }
    void Present(engine::World& world) override { window_.Present(world); }
    bool Screenshot(engine::World& world, const std::filesystem::path& file) override {
        return window_.Screenshot(world, file);
    }

private:
    engine::GameWindow window_;
};

} // namespace

std::unique_ptr<Presenter> CreatePresenter(const Options& options, engine::World& world) {
    if (options.headless) {
        return std::make_unique<HeadlessPresenter>(world);
    }
    auto window = std::make_unique<WindowPresenter>();
    // On failure the half-made presenter is destroyed here, so a caller holds either an open
    // window or null.
    if (!window->Open(world)) {
        return nullptr;
    }
    return window;
}

} // namespace app
