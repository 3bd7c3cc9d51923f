#include "app/app.hpp"

#include "app/game_run.hpp"
#include "app/main_loop.hpp"
#include "engine/prefs/preference_store.hpp"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace app {
namespace {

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
    std::string quoted = "\"";
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            constexpr char kHex[] = "0123456789abcdef";
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xf];
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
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

int RunGame(const Options& o, const std::filesystem::path& executable, const std::filesystem::path& dataDir) {
    int exitCode = 0;
    std::shared_ptr<GameRun> run = GameRun::Start(o, executable, dataDir, exitCode);
    if (!run) {
        return exitCode;
    }
    return RunMainLoop([run] { return run->Frame(); }, [run] { return run->Finish(); });
}

} // namespace

std::filesystem::path PrefsFile(const std::filesystem::path& dataDir) {
    return dataDir / "prefs.db";
}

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
