#pragma once
// What the program shows: a window (or, headless, nothing), screenshots, and the window's events fed to
// the input.

#include <filesystem>
#include <memory>

namespace engine {
class World;
}

namespace app {

struct Options;

class Presenter {
public:
    virtual ~Presenter() = default;
    // Handles window events; false once the player closed the window.
    virtual bool PumpEvents(engine::World& world) = 0;
    // Shows the frame the world drew.
    virtual void Present(engine::World& world) = 0;
    // Writes a PNG of the current frame; false (with an error line) when it cannot.
    virtual bool Screenshot(engine::World& world, const std::filesystem::path& file) = 0;
};

// A window, or a headless presenter that draws only for screenshots. Null (with an error line) when no
// window can be opened.
std::unique_ptr<Presenter> CreatePresenter(const Options& options, engine::World& world);

} // namespace app
