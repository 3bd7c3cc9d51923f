#pragma once
// One run of the game, from its set-up to what it writes at the end: the world, its window (or none),
// the frame clock and the run's screenshot and report. The main loop calls Frame until it says the run
// is over, then Finish.

#include "app/frame_clock.hpp"
#include "app/options.hpp"
#include "app/presenter.hpp"
#include "engine/core/world.hpp"

#include <filesystem>
#include <memory>
#include <optional>

namespace app {

class GameRun {
public:
    // Checks the command line, opens the store, the log and the window and loads the first scene (and
    // --scene's); nothing, with `exitCode` set, when the run cannot start (an error line says why).
    static std::unique_ptr<GameRun> Start(const Options& options, const std::filesystem::path& executable,
                                          const std::filesystem::path& dataDir, int& exitCode);
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;
    ~GameRun();

    // Handles the window's events, steps the frames that are due and shows the last; false once the run
    // is over (the window was closed, --quit-after was reached).
    bool Frame();
    // Writes the last screenshot and the report, flushes the analytics and closes the store; the exit code.
    int Finish();

    engine::World& world() { return world_; }

private:
    explicit GameRun(const Options& options);

    Options options_;
    engine::World world_;
    std::unique_ptr<Presenter> presenter_;
    std::optional<FrameClock> clock_;
    bool screenshotTaken_ = false;
    // A screenshot or report that could not be written (each writes its error line) fails the run.
    bool written_ = true;
    bool quit_ = false;
};

} // namespace app
