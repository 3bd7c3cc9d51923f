#include "app/presenter.hpp"

#include "app/options.hpp"
#include "engine/core/log.hpp"

namespace app {
namespace {

// Runs the frames without showing them.
class HeadlessPresenter final : public Presenter {
public:
    bool PumpEvents(engine::World&) override { return true; }
    void Present(engine::World&) override {}
    bool Screenshot(engine::World&, const std::filesystem::path& file) override {
        engine::Log::Error("Screenshot " + file.string() + ": drawing is not available in this build");
        return false;
    }
};

} // namespace

std::unique_ptr<Presenter> CreatePresenter(const Options& options, engine::World& world) {
    (void)options;
    (void)world;
    return std::make_unique<HeadlessPresenter>();
}

} // namespace app
