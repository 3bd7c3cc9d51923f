// seasons-run: the game, and its prefs commands.

#include "app/app.hpp"
#include "app/options.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures, their textures and smoothed copies are a megabyte or more each and come and go with the
    // scenes. Each gets a mapping of its own, so that one let go goes back to the system at once; left to
    // itself the allocator soon serves blocks this size from the heap, where a freed one stays resident
    // as a hole that a smaller picture only partly reuses.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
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
