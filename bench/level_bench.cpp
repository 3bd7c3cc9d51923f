// Loading a full level (time per level, in ms): parsing a 240 x 24 Tiled map with four CSV tile layers and
// 150 objects, and building its scene objects.

#include "engine/core/world.hpp"
#include "engine/tilemap/object_kind_registry.hpp"
#include "engine/tilemap/tiled_loader.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Generates a synthetic map as text, writes it to the temporary folder with its tileset, then
// times the loader on it. One benchmark stops at the parsed map; the other also builds a world
// from it and steps it once. Both use the same file and the same kind registry, which has to be
// filled before parsing because the parser receives it too. The map size is also spelled out as
// text in the layer and map headers, so these constants and those strings must change together.
constexpr int kWidth = 240;
constexpr int kHeight = 24;

// Calls tile(x, row) row by row from the top, as Tiled stores its layers. The returned numbers are
// global tile ids, where 0 means an empty cell.
std::string CsvLayer(int id, const char* name, const char* properties, int (*tile)(int x, int row)) {
    std::string s =
        " <layer id=\"" + std::to_string(id) + "\" name=\"" + name + "\" width=\"240\" height=\"24\">\n";
    s += std::string("  <properties>\n") + properties + "  </properties>\n  <data encoding=\"csv\">\n";
    for (int row = 0; row < kHeight; ++row) {
        for (int x = 0; x < kWidth; ++x) {
            s += std::to_string(tile(x, row));
            // Every cell but the very last is followed by a comma, row ends included, so the list
            // has exactly 240 x 24 values.
            s += (row == kHeight - 1 && x == kWidth - 1) ? "\n" : ",";
        }
        s += "\n";
    }
    return s + "</data>\n </layer>\n";
}

std::string LevelText() {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" "
        "renderorder=\"right-down\" width=\"240\" height=\"24\" tilewidth=\"64\" tileheight=\"64\" "
        "infinite=\"0\">\n <tileset firstgid=\"1\" source=\"shapes.tsx\"/>\n";
    const char* solid = "   <property name=\"collider\" type=\"bool\" value=\"true\"/>\n"
                        "   <property name=\"layer\" type=\"int\" value=\"9\"/>\n";
    // Ground fills rows 21 to 23 and leaves a four-column pit in each 37 columns: x = 33 to 36 are
    // empty and x = 37 is solid again.
    s += CsvLayer(1, "Ground", solid, [](int x, int row) { return row >= 21 && x % 37 < 33 ? 1 : 0; });
    s += CsvLayer(2, "Bricks", solid, [](int x, int row) { return row == 16 && x % 13 < 4 ? 6 : 0; });
    s += CsvLayer(3, "OneWay", "   <property name=\"layer\" type=\"int\" value=\"14\"/>\n",
                  [](int x, int row) { return row == 14 && x % 17 < 3 ? 4 : 0; });
    s += CsvLayer(4, "Decoration", "   <property name=\"order\" type=\"int\" value=\"-1\"/>\n",
                  [](int x, int row) { return row == 20 && x % 5 == 0 ? 5 : 0; });
    s += " <objectgroup id=\"5\" name=\"Coins\">\n";
    // Ids 100 to 219 stay clear of the enemies' 300 to 319 and the points' 400 to 409. The last
    // coin is at x = 128 + 119 * 120 = 14408, inside the map's 240 * 64 = 15360 pixels.
    for (int i = 0; i < 120; ++i) {
        s += "  <object id=\"" + std::to_string(100 + i) + "\" type=\"Coin\" gid=\"5\" x=\"" +
             std::to_string(128 + i * 120) + "\" y=\"1216\" width=\"64\" height=\"64\"/>\n";
    }
    s += " </objectgroup>\n <objectgroup id=\"6\" name=\"Enemies\">\n";
    // With y = 1280 and a height of 64, the box ends at 1344 = 21 * 64, the top of the ground
    // rows.
    for (int i = 0; i < 20; ++i) {
        s += "  <object id=\"" + std::to_string(300 + i) + "\" type=\"Enemy\" x=\"" +
             std::to_string(400 + i * 700) +
             "\" y=\"1280\" width=\"64\" height=\"64\">\n   <properties>\n"
             "    <property name=\"enemyType\" type=\"int\" value=\"0\"/>\n"
             "    <property name=\"isGoingRight\" type=\"bool\" value=\"true\"/>\n   </properties>\n  "
             "</object>\n";
    }
    s += " </objectgroup>\n <objectgroup id=\"7\" name=\"DeadPositions\">\n";
    for (int i = 0; i < 10; ++i) {
        s += "  <object id=\"" + std::to_string(400 + i) + "\" x=\"" + std::to_string(640 + i * 1400) +
             "\" y=\"1344\">\n   <point/>\n  </object>\n";
    }
    return s + " </objectgroup>\n</map>\n";
}

struct LevelFile {
    fs::path path;
    ObjectKindRegistry kinds;

    LevelFile() {
        const fs::path folder = fs::temp_directory_path() / "seasons_level_bench";
        fs::create_directories(folder);
        // The map names its tileset by a relative path, so the copy must lie beside it. The folder
        // outlives the run, and without overwriting, the next copy would throw.
        fs::copy_file(fs::path(SEASONS_SOURCE_DIR) / "tests/fixtures/levels/shapes.tsx",
                      folder / "shapes.tsx", fs::copy_options::overwrite_existing);
        path = folder / "level.tmx";
        // The temporary stream closes at the end of this statement, so the text is fully written
        // before a benchmark parses it.
        std::ofstream(path) << LevelText();
        kinds.Add("Coin", [](SceneObject& o, const TiledObject&) { o.SetLayer(11); });
        // The generated enemies have enemyType 0 and so land on layer 10. The two properties
        // declared here match those written in the map text.
        kinds.Add("Enemy", [](SceneObject& o, const TiledObject& d) { o.SetLayer(d.Int("enemyType") + 10); })
            .Int("enemyType")
            .Bool("isGoingRight");
    }
};

void BM_ParseLevel(benchmark::State& state) {
    LevelFile level;
    for (auto _ : state) {
        TiledParseResult result = TiledLoader::Parse(level.path, level.kinds);
        if (!result.map) {
            // SkipWithError only records the failure; the break is needed to leave the loop before
            // the missing map is used.
            state.SkipWithError(result.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(result.map);
    }
}
BENCHMARK(BM_ParseLevel)->Unit(benchmark::kMillisecond);

void BM_ParseAndBuildLevel(benchmark::State& state) {
    LevelFile level;
    for (auto _ : state) {
        TiledParseResult result = TiledLoader::Parse(level.path, level.kinds);
        if (!result.map) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        // A fresh world for each pass keeps objects from piling up; its construction and
        // destruction are part of the measured time.
        World world;
        TiledLoader::Build(world, *result.map, level.kinds);
        world.Step(1 / 60.f); // the colliders' shapes and the first contact pass
        benchmark::DoNotOptimize(world.ObjectCount());
    }
}
BENCHMARK(BM_ParseAndBuildLevel)->Unit(benchmark::kMillisecond);

} // namespace
