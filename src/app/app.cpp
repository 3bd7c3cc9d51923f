#include "app/app.hpp"

#include "app/autoplay.hpp"
#include "app/frame_clock.hpp"
#include "app/presenter.hpp"
#include "app/report.hpp"
#include "engine/ads/ads.hpp"
#include "engine/analytics/analytics.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/content.hpp"
#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text_position.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/render/frame_pacer.hpp"
#include "game/core/player_options.hpp"
#include "game/scenes/scene_list.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace app {
namespace {

std::filesystem::path PrefsFile(const std::filesystem::path& dataDir) {
    return dataDir / "prefs.db";
}

// A key as `prefs list` shows it: as it is when it is made of letters, digits, '_', '.' and '-', else
// in double quotes with '"', '\\' and control characters escaped, so that a key with spaces, line breaks or
// nothing in it cannot be mistaken for another key or value.
std::string ListedKey(const std::string& key) {
    const bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '.' || c == '-';
    });
    if (plain) {
        return key;
    }
    std::string quoted;
    for (const char c : key) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return '"' + engine::OneLine(quoted) + '"';
}

int RunPrefs(const Options& o, const std::filesystem::path& dataDir) {
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    // Reading makes nothing: no data folder, no store file.
    const bool readOnly = o.command == Options::Command::PrefsList || o.command == Options::Command::PrefsGet;
    if (!(readOnly ? store.OpenForReading(PrefsFile(dataDir)) : store.Open(PrefsFile(dataDir)))) {
        return 1;
    }
    switch (o.command) {
    case Options::Command::PrefsList:
        for (const auto& [key, value] : store.All()) {
            std::cout << ListedKey(key) << ' ' << value << '\n';
        }
        break;
    case Options::Command::PrefsGet:
        std::cout << store.GetInt(o.prefsKey) << '\n';
        break;
    case Options::Command::PrefsSet:
        store.SetInt(o.prefsKey, o.prefsValue);
        break;
    case Options::Command::PrefsReset:
        store.DeleteAll();
        break;
    case Options::Command::Play:
    case Options::Command::Help:
    case Options::Command::Version:
        break;
    }
    // Closing commits; a commit that failed (its error line is written) leaves the changes pending.
    store.Close();
    return store.hasPendingChanges() ? 1 : 0;
}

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

int RunGame(const Options& o, const std::filesystem::path& executable, const std::filesystem::path& dataDir) {
    // Everything that can be wrong with the command line is checked before anything is written.
    engine::InputScript script;
    if (!o.inputFile.empty()) {
        std::string error;
        auto parsed = engine::InputScript::Load(o.inputFile, error);
        if (!parsed) {
            std::fprintf(stderr, "seasons-run: %s\n", error.c_str());
            return 2;
        }
        script = std::move(*parsed);
    }
    std::filesystem::path contentDir =
        o.contentDir.empty() ? FindContentDir(executable) : std::filesystem::path(o.contentDir);
    std::error_code ec;
    if (contentDir.empty() || !std::filesystem::is_directory(contentDir, ec)) {
        std::fprintf(stderr, "seasons-run: content folder %s not found\n",
                     contentDir.empty() ? "(beside the program)" : contentDir.c_str());
        return 2;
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
            return 2;
        }
    }

    // A level to autoplay needs its shipped solution.
    if (o.autoplay && game::LevelOfScene(o.scene)) {
        const std::filesystem::path solution = contentDir / "levels" / "solutions" / (o.scene + ".input");
        std::string error;
        if (!engine::InputScript::Load(solution.string(), error)) {
            std::fprintf(stderr, "seasons-run: --autoplay: %s\n", error.c_str());
            return 2;
        }
    }

    std::filesystem::create_directories(dataDir, ec);
    engine::Log::SetFile(dataDir / "log.txt");
    engine::PreferenceStore::Instance().Open(PrefsFile(dataDir));
    if (!o.language.empty()) {
        engine::Device::SetLanguageOverride(o.language);
    }
    // The saved window mode and language; --language wins for this run.
    game::PlayerOptions::ApplyAtStart(!o.language.empty());
    engine::Content::SetRoots({contentDir, executable.parent_path() / "content"});

    engine::World world;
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

    std::unique_ptr<Presenter> presenter = CreatePresenter(o, world);
    if (!presenter) {
        return 1;
    }
    if (!world.LoadFirstScene()) {
        return 1;
    }
    // Every run starts in the first scene, which is never loaded again (its persistent objects would be
    // made twice): starting there is the normal flow.
    if (!o.scene.empty() && o.scene != game::SceneNames().front()) {
        game::PrepareDirectStart(o.scene);
        world.LoadScene(o.scene);
    }

    FrameClock clock(o, engine::FramePacer::SteadyClock());
    world.SetDeterministicLoads(clock.fixedFrameTime().has_value());
    bool screenshotTaken = false;
    // A screenshot or report that could not be written (each writes its error line) fails the run.
    bool written = true;
    bool quit = false;
    while (!quit && presenter->PumpEvents(world)) {
        for (int frame = clock.FramesDue(); frame > 0 && !quit; --frame) {
            world.Step(static_cast<float>(clock.NextFrameTime()));
            // The run's clock: unscaled, so that a paused game still reaches its screenshot and its end.
            const double t = world.time().unscaledTime + 1e-9;
            if (!o.screenshotFile.empty() && o.screenshotAt && !screenshotTaken && t >= *o.screenshotAt) {
                written = presenter->Screenshot(world, o.screenshotFile) && written;
                screenshotTaken = true;
            }
            quit = o.quitAfter && t >= *o.quitAfter;
        }
        presenter->Present(world);
    }
    if (!o.screenshotFile.empty() && !screenshotTaken) {
        written = presenter->Screenshot(world, o.screenshotFile) && written;
    }
    if (!o.reportFile.empty()) {
        written = WriteReport(world, o.reportFile) && written;
    }
    engine::Analytics::Instance().Flush();
    // Progress that could not be saved fails the run, as a report that could not be written does; the
    // store's error line says what was lost.
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    store.Close();
    return written && !store.hasPendingChanges() ? 0 : 1;
}

} // namespace

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "seasons-run";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "seasons-run";
    }
    return std::filesystem::current_path() / "seasons-run-data";
}

std::filesystem::path FindContentDir(const std::filesystem::path& executable) {
    // The shipped content is marked by its language table; the build's own content folder (made sounds)
    // lacks it.
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::weakly_canonical(executable, ec).parent_path();
    // Installed: where the install put it, relative to the program's folder.
    const std::filesystem::path installed = (dir / SEASONS_CONTENT_FROM_BIN).lexically_normal();
    if (std::filesystem::is_regular_file(installed / "language.xml", ec)) {
        return installed;
    }
    // A build tree or a moved program: a content folder beside it or a few folders up.
    for (int up = 0; up < 4 && !dir.empty(); ++up) {
        for (const auto& candidate : {dir / "content", dir / "share" / "seasons-run" / "content"}) {
            if (std::filesystem::is_regular_file(candidate / "language.xml", ec)) {
                return candidate;
            }
        }
        if (dir == dir.parent_path()) {
            break;
        }
        dir = dir.parent_path();
    }
    return {};
}

int Run(const Options& options, const std::filesystem::path& executable) {
    if (options.command == Options::Command::Help || options.command == Options::Command::Version) {
        std::cout << (options.command == Options::Command::Help ? UsageText() : VersionText());
        return 0;
    }
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir);
    if (options.command != Options::Command::Play) {
        return RunPrefs(options, dataDir);
    }
    return RunGame(options, executable, dataDir);
}

} // namespace app
