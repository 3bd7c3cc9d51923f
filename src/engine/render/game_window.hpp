#pragma once
// The game's window: 1280 x 720 at first, resizable, the picture letterboxed to 16:9 (the largest 16:9
// view that fits, black bars around it), in full screen while Device wishes it (F11 flips the wish, see
// Input). It draws with the renderer chosen for the
// machine (see renderer_choice.hpp), holds its frames to the display's refresh rate when vsync does not
// (see frame_pacer.hpp), feeds its events to the world's input and paints the render subsystem's draw
// list.

#include "engine/core/math.hpp"

#include <filesystem>
#include <memory>

namespace engine {

class World;

class GameWindow {
public:
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window; false (with one error line) when there is no display.
    bool Open(World& world);
    // Handles the window's events; false once the player has closed the window.
    bool PumpEvents(World& world);
    // Paints the world's last draw list and shows it.
    void Present(World& world);
    // Paints the last draw list again and writes the view's pixels as a PNG.
    bool Screenshot(World& world, const std::filesystem::path& file);
    // The letterboxed view's size in pixels.
    Vector2 viewSize() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
