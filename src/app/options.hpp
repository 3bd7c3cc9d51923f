#pragma once
// The seasons-run command line.

#include "engine/ads/ads.hpp"

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    enum class Command { Play, PrefsList, PrefsGet, PrefsSet, PrefsReset, Help, Version };
    Command command = Command::Play;
    std::string prefsKey;
    int prefsValue = 0;

    std::string dataDir;    // empty: the default folder
    std::string contentDir; // empty: found beside the program
    std::string language;   // empty: from the locale
    bool headless = false;
    std::optional<double> fixedDt;
    std::string scene;
    std::string inputFile;
    bool autoplay = false;
    std::optional<double> quitAfter;
    std::string screenshotFile;
    std::optional<double> screenshotAt; // none: the last frame
    std::string reportFile;
    bool mute = false;
    engine::HouseNetworkMode adsMode = engine::HouseNetworkMode::Fill;
};

// Parses argv; on a problem returns nothing and sets `error` to one line.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// --help: every option and command, one line each.
std::string UsageText();
// --version: "seasons-run 0.1".
std::string VersionText();

} // namespace app
