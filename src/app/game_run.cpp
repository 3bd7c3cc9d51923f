#include "app/game_run.hpp"

#include "app/app.hpp"
#include "app/autoplay.hpp"
#include "app/page_bridge.hpp"
#include "app/report.hpp"
#include "engine/ads/ads.hpp"
#include "engine/analytics/analytics.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/content.hpp"
#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/render/frame_pacer.hpp"
#include "game/core/player_options.hpp"
#include "game/scenes/scene_list.hpp"

#include <cstdio>

namespace app {
namespace {

// The analytics service's own events: a session per run and a view per scene. They are sent at each
// change of scene and at exit, so a run that is killed loses at most what came since its last scene.
void OpenAnalytics(engine::World& world, const std::filesystem::path& dataDir) {
    engine::Analytics& analytics = engine::Analytics::Instance();
    analytics.Open(dataDir / "analytics.jsonl");
    analytics.LogEvent("session_start");
    world.sceneLoaded.Add([&analytics](const engine::Scene& scene, engine::LoadSceneMode) {
        analytics.LogEvent("screen_view", {{"scene", scene.name}});
        analytics.Flush();
    });
}

} // namespace

GameRun::GameRun(const Options& options) : options_(options) {}

GameRun::~GameRun() = default;

std::unique_ptr<GameRun> GameRun::Start(const Options& o, const std::filesystem::path& executable,
                                        const std::filesystem::path& dataDir, int& exitCode) {
    exitCode = 2;
    // Everything that can be wrong with the command line is checked before anything is written.
    engine::InputScript script;
    if (!o.inputFile.empty()) {
        std::string error;
        auto parsed = engine::InputScript::Load(o.inputFile, error);
        if (!parsed) {
            std::fprintf(stderr, "seasons-run: %s\n", error.c_str());
            return nullptr;
        }
        script = std::move(*parsed);
    }
    std::filesystem::path contentDir =
        o.contentDir.empty() ? FindContentDir(executable) : std::filesystem::path(o.contentDir);
    std::error_code ec;
    if (contentDir.empty() || !std::filesystem::is_directory(contentDir, ec)) {
        std::fprintf(stderr, "seasons-run: content folder %s not found\n",
                     contentDir.empty() ? "(beside the program)" : contentDir.c_str());
        return nullptr;
    }
    if (!o.scene.empty()) {
        bool known = false;
        for (const std::string& name : game::SceneNames()) {
            known = known || name == o.scene;
        }
        if (!known) {
            std::fprintf(stderr,
                         "seasons-run: unknown scene '%s' (the scenes are SplashScene, MainMenuScene, "
                         "TutorialScene and Level11 ... Level44)\n",
                         o.scene.c_str());
            return nullptr;
        }
    }

    // A level to autoplay needs its shipped solution.
    if (o.autoplay && game::LevelOfScene(o.scene)) {
        const std::filesystem::path solution = contentDir / "levels" / "solutions" / (o.scene + ".input");
        std::string error;
        if (!engine::InputScript::Load(solution.string(), error)) {
            std::fprintf(stderr, "seasons-run: --autoplay: %s\n", error.c_str());
            return nullptr;
        }
    }

    exitCode = 1;
    std::filesystem::create_directories(dataDir, ec);
    engine::Log::SetFile(dataDir / "log.txt");
    engine::PreferenceStore::Instance().Open(PrefsFile(dataDir));
    if (!o.language.empty()) {
        engine::Device::SetLanguageOverride(o.language);
    }
    // The saved window mode and language; --language wins for this run.
    game::PlayerOptions::ApplyAtStart(!o.language.empty());
    engine::Content::SetRoots({contentDir, executable.parent_path() / "content"});

    std::unique_ptr<GameRun> run(new GameRun(o));
    engine::World& world = run->world_;
    // The sound device opens in the background; headless and muted runs have none.
    engine::Audio& audio = world.Get<engine::Audio>();
    if (o.headless || o.mute) {
        audio.OpenSilent(o.headless ? "--headless" : "--mute");
    } else {
        audio.OpenDevice();
    }
    engine::Input& input = world.Get<engine::Input>();
    if (o.autoplay) {
        StartAutoplay(world, contentDir, script);
    }
    input.SetScript(std::move(script));
    game::RegisterScenes(world);
    world.Get<engine::Ads>().SetMode(o.adsMode);
    OpenAnalytics(world, dataDir);
    PageBridge::Attach(world);

    run->presenter_ = CreatePresenter(o, world);
    if (!run->presenter_) {
        return nullptr;
    }
    if (!world.LoadFirstScene()) {
        return nullptr;
    }
    // Every run starts in the first scene, which is never loaded again (its persistent objects would be
    // made twice): starting there is the normal flow.
    if (!o.scene.empty() && o.scene != game::SceneNames().front()) {
        game::PrepareDirectStart(o.scene);
        world.LoadScene(o.scene);
    }

    run->clock_.emplace(o, engine::FramePacer::SteadyClock());
    world.SetDeterministicLoads(run->clock_->fixedFrameTime().has_value());
    exitCode = 0;
    return run;
}

bool GameRun::Frame() {
    if (quit_ || !presenter_->PumpEvents(world_)) {
        return false;
    }
    for (int frame = clock_->FramesDue(); frame > 0 && !quit_; --frame) {
        world_.Step(static_cast<float>(clock_->NextFrameTime()));
        // The run's clock: unscaled, so that a paused game still reaches its screenshot and its end.
        const double t = world_.time().unscaledTime + 1e-9;
        if (!options_.screenshotFile.empty() && options_.screenshotAt && !screenshotTaken_ &&
            t >= *options_.screenshotAt) {
            written_ = presenter_->Screenshot(world_, options_.screenshotFile) && written_;
            screenshotTaken_ = true;
        }
        quit_ = options_.quitAfter && t >= *options_.quitAfter;
    }
    presenter_->Present(world_);
    return !quit_;
}

int GameRun::Finish() {
    if (!options_.screenshotFile.empty() && !screenshotTaken_) {
        written_ = presenter_->Screenshot(world_, options_.screenshotFile) && written_;
    }
    if (!options_.reportFile.empty()) {
        written_ = WriteReport(world_, options_.reportFile) && written_;
    }
    engine::Analytics::Instance().Flush();
    // Progress that could not be saved fails the run, as a report that could not be written does; the
    // store's error line says what was lost.
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    store.Close();
    const int exitCode = written_ && !store.hasPendingChanges() ? 0 : 1;
    PageBridge::RunEnded(world_, exitCode);
    return exitCode;
}

} // namespace app
