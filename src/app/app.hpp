#pragma once
// The seasons-run program: the game and the prefs commands.

#include "app/options.hpp"

#include <filesystem>

namespace app {

// Runs what the options ask for and returns the exit code.
int Run(const Options& options, const std::filesystem::path& executable);

std::filesystem::path DefaultDataDir();
// The preference store's file in a data folder.
std::filesystem::path PrefsFile(const std::filesystem::path& dataDir);
// The shipped content folder beside the program (or its install prefix); empty when none is found.
std::filesystem::path FindContentDir(const std::filesystem::path& executable);

} // namespace app
