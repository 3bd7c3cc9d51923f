// A level file's checkpoints ("DeadPositions"): missing, empty or out of x order, the level does not load,
// with a line naming the file; in order, it loads.

#include "engine/core/content.hpp"
#include "engine/tilemap/level_scene.hpp"
#include "engine/tilemap/tiled_loader.hpp"
#include "game/scenes/level_scenes.hpp"

#include <gtest/gtest.h>

#include "engine/tilemap/fixture_kinds.hpp"
#include "scratch.hpp"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kLevels = fs::path(SEASONS_FIXTURES_DIR) / "levels";

// The fixture level with its "DeadPositions" layer replaced by `layer` (nothing: no such layer).
std::string WithCheckpoints(const std::string& layer) {
    // The search text must match the fixture's layer line exactly, with its leading space and id;
    // the cut runs from there to the end of that layer.
    std::string text = engine::Content::ReadFile(kLevels / "every_kind.tmx").value_or("");
    const std::size_t from = text.find(" <objectgroup id=\"10\" name=\"DeadPositions\">");
    // The newline after the closing tag is cut too, so a replacement brings its own, and an empty
    // one leaves no blank line.
    const std::size_t to = text.find("</objectgroup>", from) + std::string("</objectgroup>\n").size();
    EXPECT_NE(from, std::string::npos);
    return text.replace(from, to - from, layer);
}

struct Case {
    const char* name;
    std::string layer;
    std::string problem; // empty: the level loads
};

class DeadPositionsCheckTest : public ::testing::TestWithParam<Case> {};

TEST_P(DeadPositionsCheckTest, OnlyCheckpointsInGrowingXLetTheLevelLoad) {
    const Case& c = GetParam();
    const fs::path dir = test::ScratchDir();
    // The tile set and its picture go beside Level.tmx. Without the overwrite option, copy_file
    // fails when the directory already holds them.
    fs::copy_file(kLevels / "shapes.tsx", dir / "shapes.tsx", fs::copy_options::overwrite_existing);
    fs::copy_file(kLevels / "shapes.png", dir / "shapes.png", fs::copy_options::overwrite_existing);
    // The temporary stream closes at the end of this statement, so the whole text is written out
    // before prepare reads it.
    std::ofstream(dir / "Level.tmx") << WithCheckpoints(c.layer);
    engine::Content::SetRoots({dir});

    // As a level scene prepares it (on the loader's worker thread in the game).
    const engine::SceneDefinition def = engine::LevelSceneDefinition(
        "Level", "Level.tmx", test::FixtureKinds(), {}, game::CheckDeadPositions);
    const engine::ScenePreparation prepared = def.prepare();
    // The roots are static state shared with other tests, so they are reset before the checks and
    // ahead of the early return.
    engine::Content::SetRoots({});
    if (c.problem.empty()) {
        EXPECT_EQ(prepared.error, "");
        EXPECT_NE(prepared.data, nullptr);
        return;
    }
    EXPECT_EQ(prepared.data, nullptr);
    EXPECT_NE(prepared.error.find("Level.tmx"), std::string::npos) << prepared.error;
    EXPECT_NE(prepared.error.find(c.problem), std::string::npos) << prepared.error;
}

const char* const kPoint = "   <point/>\n  </object>\n";

// x is in the file's pixels, while the messages give world units: 64 becomes 1 and 448 becomes 7.
std::string Checkpoint(int id, int x) {
    return "  <object id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x) + "\" y=\"320\">\n" +
           kPoint;
}

std::string Layer(const std::string& objects) {
    return " <objectgroup id=\"10\" name=\"DeadPositions\">\n" + objects + " </objectgroup>\n";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DeadPositionsCheckTest,
    ::testing::Values(
        Case{"in_order", Layer(Checkpoint(8, 64) + Checkpoint(9, 448)), ""},
        Case{"missing", "", "no object layer \"DeadPositions\""},
        Case{"empty", " <objectgroup id=\"10\" name=\"DeadPositions\"/>\n", "holds no checkpoint"},
        Case{"out_of_order", Layer(Checkpoint(8, 448) + Checkpoint(9, 64) + Checkpoint(12, 500)),
             "checkpoint 9 at x 1 is not right of checkpoint 8 before it at x 7"},
        Case{"two_at_one_x", Layer(Checkpoint(8, 64) + Checkpoint(9, 64)), "checkpoint 9 at x 1"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
