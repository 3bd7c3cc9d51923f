// libFuzzer target for the level file parser. An input is a map's text, optionally followed by a NUL byte
// and the text of the tileset file "fuzz.tsx" that the map may name. Built by run.sh only, never by ctest.

#include "engine/tilemap/fixture_kinds.hpp"
#include "engine/tilemap/tiled_loader.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <unistd.h>

namespace {

// The kinds the fixture levels place, as the level-file tests register them, so that the seeds parse.
const engine::ObjectKindRegistry& Kinds() {
    static const std::shared_ptr<engine::ObjectKindRegistry> kinds = test::FixtureKinds();
    return *kinds;
}

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("tiled_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view map = input.substr(0, split);
    const std::filesystem::path tsx = Folder() / "fuzz.tsx";
    if (split != std::string_view::npos) {
        const std::string_view tileset = input.substr(split + 1);
        std::ofstream(tsx, std::ios::binary)
            .write(tileset.data(), static_cast<std::streamsize>(tileset.size()));
    } else {
        std::filesystem::remove(tsx);
    }
    const engine::TiledParseResult result =
        engine::TiledLoader::ParseText(map, Folder() / "level.tmx", Kinds());
    // Exactly one of a map and an error line.
    if ((result.map == nullptr) == result.error.empty() || result.error.find('\n') != std::string::npos) {
        __builtin_trap();
    }
    return 0;
}
