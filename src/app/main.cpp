// seasons-run: the game, and its prefs commands.

#include "app/app.hpp"
#include "app/options.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "seasons-run: %s\n", error.c_str());
        return 2;
    }
    std::error_code ec;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        executable = argv[0];
    }
    return app::Run(*options, executable);
}
