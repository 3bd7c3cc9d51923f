// Level files: the input is a map's text, optionally followed by a NUL byte and the text of the tileset
// file tilesets/fuzz.tsx that the map may name. They are parsed as the game parses a level of its content
// folder, with the game's own object kinds: the shipped tilesets and pictures are there too, so shipped
// levels parse as they are. A map, or exactly one error line.

#include "fuzz_target.hpp"

#include "engine/core/content.hpp"
#include "engine/tilemap/tiled_loader.hpp"
#include "game/scenes/level_scenes.hpp"

#include <string_view>

namespace {

namespace fs = std::filesystem;

// The content folder the inputs are parsed in: levels/ (with the test fixtures' tileset beside the
// level), tilesets/ and art/ as shipped.
const fs::path& Root() {
    static const fs::path root = fuzz::Folder() / "content";
    return root;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    std::filesystem::create_directories(Root());
    for (const char* folder : {"tilesets", "art"}) {
        fs::copy(fuzz::ShippedContent() / folder, Root() / folder, fs::copy_options::recursive);
    }
    const fs::path fixtures = fs::path(SEASONS_SOURCE_DIR) / "tests" / "fixtures" / "levels";
    fs::create_directories(Root() / "levels");
    for (const char* file : {"shapes.tsx", "shapes.png"}) {
        fs::copy_file(fixtures / file, Root() / "levels" / file);
    }
    engine::Content::SetRoots({Root()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Text(data, size);
    const std::size_t split = input.find('\0');
    const fs::path tsx = Root() / "tilesets" / "fuzz.tsx";
    if (split != std::string_view::npos) {
        fuzz::WriteFile(tsx, input.substr(split + 1));
    } else {
        fs::remove(tsx);
    }
    const fs::path level = Root() / "levels" / "Level11.tmx";
    const engine::TiledParseResult result =
        engine::TiledLoader::ParseText(input.substr(0, split), level, *game::LevelObjectKinds());
    fuzz::Require((result.map == nullptr) != result.error.empty());
    if (!result.map) {
        fuzz::Require(result.error.find('\n') == std::string::npos);
    }
    return 0;
}
