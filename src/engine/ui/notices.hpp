#pragma once
// Short messages over everything else on the screen, one at a time, each for `kSeconds` of the run's
// clock (it goes on while the game is paused): what the player must know about a problem that no scene
// shows, such as progress that could not be saved. A notice takes no touch: what lies under it still
// answers.

#include "engine/core/subsystem.hpp"
#include "engine/render/renderer.hpp"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextBlock;

class Notices : public Subsystem, public Renderer::Overlay {
public:
    static constexpr double kSeconds = 8.0;

    Notices();

    // Shows `text` from the next frame on, after the notices shown before it. Line breaks are kept.
    void Show(std::string_view text);
    // The text on the screen now; null when there is none.
    const std::string* showing() const;
    // Every notice that has come on the screen in this run, oldest first.
    const std::vector<std::string>& shown() const { return shown_; }

    void BeginFrame(World& world) override;
    void DrawOverlay(DrawList& list) override;

private:
    std::deque<std::string> waiting_;
    std::shared_ptr<TextBlock> text_;
    bool onScreen_ = false;
    double until_ = 0.0; // the run's clock at which the notice on the screen goes
    std::vector<std::string> shown_;
};

} // namespace engine
