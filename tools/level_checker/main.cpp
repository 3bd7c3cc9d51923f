// level-checker: checks every level of the content folder (or those named) for what the level format
// cannot say, and replays each shipped solution to list the coins the solver leaves.
//
//   level-checker [--content-dir DIR] [--no-replay] [LEVEL...]
//
// Exit 0 when every level passes, 1 when one does not, 2 on a bad command line.

#include "level_checker.hpp"

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    fs::path content = fs::path(SEASONS_SOURCE_DIR) / "content";
    bool replay = true;
    std::vector<std::string> levels;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--content-dir" && i + 1 < argc) {
            content = argv[++i];
        } else if (a == "--no-replay") {
            replay = false;
        } else if (!a.empty() && a[0] != '-') {
            levels.push_back(a);
        } else {
            std::fprintf(stderr,
                         "level-checker: unknown option %s\nusage: level-checker [--content-dir DIR] "
                         "[--no-replay] [LEVEL...]\n",
                         a.c_str());
            return 2;
        }
    }
    std::error_code ec;
    if (levels.empty()) {
        for (const auto& entry : fs::directory_iterator(content / "levels", ec)) {
            const std::string stem = entry.path().stem().string();
            if (entry.path().extension() == ".tmx" && stem.rfind("Level", 0) == 0) {
                levels.push_back(stem);
            }
        }
        std::sort(levels.begin(), levels.end());
    }
    if (levels.empty()) {
        std::fprintf(stderr, "level-checker: no level files in %s\n", (content / "levels").c_str());
        return 2;
    }
    int status = 0;
    const solver::LevelChecker checker(content);
    for (const std::string& level : levels) {
        const solver::LevelReport r = checker.Check(level, replay);
        for (const std::string& p : r.problems) {
            std::printf("error: %s\n", p.c_str());
        }
        for (const std::string& n : r.notes) {
            std::printf("%s\n", n.c_str());
        }
        std::printf("%s: %s\n", level.c_str(), r.ok() ? "ok" : "FAILED");
        status = r.ok() ? status : 1;
    }
    return status;
}
