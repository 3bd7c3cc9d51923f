// level-picture: renders a whole level to one wide PNG through the game's own drawing, headless: the
// level's whole length and height, a screen at a time (see level_picture.hpp).
//
//   level-picture [--content-dir DIR] [--from X] [--to X] LEVEL OUT.png
//
// --content-dir may be given more than once: a file in an earlier folder hides the same file in a later one.
// --from and --to keep the screens that show that stretch of x (world units), for a closer look.

#include "level_picture.hpp"

#include "game/scenes/scene_list.hpp"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> content;
    std::vector<std::string> rest;
    float from = 0.0f;
    float to = std::numeric_limits<float>::max();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--content-dir" && i + 1 < argc) {
            content.emplace_back(argv[++i]);
        } else if (a == "--from" && i + 1 < argc) {
            from = std::strtof(argv[++i], nullptr);
        } else if (a == "--to" && i + 1 < argc) {
            to = std::strtof(argv[++i], nullptr);
        } else {
            rest.push_back(a);
        }
    }
    if (rest.size() != 2 || !game::LevelOfScene(rest[0])) {
        std::fprintf(stderr, "usage: level-picture [--content-dir DIR] [--from X] [--to X] LEVEL OUT.png\n");
        return 2;
    }
    const std::string level = rest[0];
    const fs::path out = rest[1];

    if (content.empty()) {
        content.push_back(fs::path(SEASONS_SOURCE_DIR) / "content");
    }
    for (const fs::path& dir : content) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            std::fprintf(stderr, "level-picture: content folder %s not found\n", dir.c_str());
            return 2;
        }
    }
    picture::LevelPicture picture(content, level);
    std::string error;
    if (!picture.Paint(from, to, error)) {
        std::fprintf(stderr, "level-picture: %s\n", error.c_str());
        return 1;
    }
    if (!picture.SavePng(out)) {
        return 1;
    }
    const engine::Bounds& shown = picture.shown();
    std::printf("%s: %d x %d (x %.0f to %.0f, y %.0f to %.0f) written to %s\n", level.c_str(),
                picture.width(), picture.height(), shown.min().x, shown.max().x, shown.min().y, shown.max().y,
                out.c_str());
    return 0;
}
