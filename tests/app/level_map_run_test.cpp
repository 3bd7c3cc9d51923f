// The level map's marker over the furthest level, played by the program itself: however far it bounces, it
// covers neither an act's title (the upper row's levels sit under it) nor a star of the level above (the
// lower row's), in English and in Turkish.

#include "program.hpp"
#include "run_report.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each case seeds a fresh data folder with saved progress, then starts the program six times on
// that folder, each run ending at a later moment of the marker's bounce. The checks work on the
// rectangles in the report each run leaves. The progress has to be saved before the first run,
// since it decides which level the marker stands on.
struct MarkerCase {
    const char* name;
    // Key and value pairs for "prefs set", written in this order; an empty list leaves the marker
    // on Level11.
    std::vector<std::pair<std::string, std::string>> saved; // beyond a finished tutorial
    // Spliced into the marker's path, so it has to be the last level that `saved` unlocks.
    const char* current;                                    // the level the marker stands on
    const char* language;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MarkerCase; without it a failure would print the struct's raw bytes.
void PrintTo(const MarkerCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelMapRunTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(LevelMapRunTest, TheMarkerCoversNoTitleAndNoStarAllThroughItsBounce) {
    const MarkerCase& c = GetParam();
    // The case's name keeps the cases' folders apart, even when they run in parallel.
    const fs::path dir = test::FreshDir(std::string("map_marker_") + c.name);
    ASSERT_EQ(test::SaveTutorialDone(dir), "");
    for (const auto& [key, value] : c.saved) {
        // The same DIR/data that RunScript uses, or the runs below would not see this progress.
        ASSERT_EQ(
            test::RunProgram({"prefs", "set", key, value, "--data-dir", (dir / "data").string()}).exitCode,
            0);
    }
    const std::string marker = std::string("Canvas/LevelSelectionMenu/") + c.current + "/Marker";
    // The map stands 0.85 s after the click; the bounce takes 0.9 s: six looks a sixth of it apart.
    for (int look = 0; look < 6; ++look) {
        // Looks at 6.3, 6.45, 6.6, 6.75, 6.9 and 7.05 s; a seventh at 7.2 s would meet the bounce
        // where the first did.
        const double at = 6.3 + 0.15 * look;
        SCOPED_TRACE("at " + std::to_string(at) + " s");
        // Every look replays the game from its start and quits at `at`, so the report shows the
        // map at that moment.
        const std::string report =
            test::RunScript(dir, "5.0 click Canvas/MainMenu/Play\n", at, {"--language", c.language});
        // Fatal, because overlap checks against a marker that is not shown would prove nothing.
        ASSERT_TRUE(test::UiActive(report, marker)) << report;
        const std::optional<test::Rect> m = test::UiRect(report, marker);
        ASSERT_TRUE(m.has_value());
        for (int act = 1; act <= 4; ++act) {
            const std::string title = "Canvas/LevelSelectionMenu/Act" + std::to_string(act) + "/Title";
            const std::optional<test::Rect> t = test::UiRect(report, title);
            ASSERT_TRUE(t.has_value()) << title;
            EXPECT_FALSE(m->Overlaps(*t)) << "the marker covers " << title;
        }
        for (int act = 1; act <= 4; ++act) {
            for (int level = 1; level <= 4; ++level) {
                for (int star = 1; star <= 3; ++star) {
                    // Act 1, level 3, star 2 gives "Canvas/LevelSelectionMenu/Level13/Star2".
                    const std::string path = "Canvas/LevelSelectionMenu/Level" + std::to_string(act) +
                                             std::to_string(level) + "/Star" + std::to_string(star);
                    const std::optional<test::Rect> s = test::UiRect(report, path);
                    // Unlike a title, a star may be missing from the report or inactive; then
                    // there is nothing to cover.
                    if (s && test::UiActive(report, path)) {
                        EXPECT_FALSE(m->Overlaps(*s)) << "the marker covers " << path;
                    }
                }
            }
        }
    }
    fs::remove_all(dir);
}

// Level11 needs no unlock key; the other cases unlock each level up to their own, as
// "lower_row_turkish" does with 12, 13 and 14.
INSTANTIATE_TEST_SUITE_P(Rows, LevelMapRunTest,
                         ::testing::Values(MarkerCase{"upper_row_turkish",
                                                      {{"level_11_stars", "3"}, {"level_12_unlocked", "1"}},
                                                      "Level12",
                                                      "Turkish"},
                                           MarkerCase{"upper_row_english", {}, "Level11", "English"},
                                           MarkerCase{"lower_row_english",
                                                      {{"level_11_stars", "3"},
                                                       {"level_12_unlocked", "1"},
                                                       {"level_12_stars", "3"},
                                                       {"level_13_unlocked", "1"}},
                                                      "Level13",
                                                      "English"},
                                           MarkerCase{"lower_row_turkish",
                                                      {{"level_11_stars", "2"},
                                                       {"level_12_unlocked", "1"},
                                                       {"level_12_stars", "1"},
                                                       {"level_13_unlocked", "1"},
                                                       {"level_13_stars", "1"},
                                                       {"level_14_unlocked", "1"}},
                                                      "Level14",
                                                      "Turkish"}),
                         [](const ::testing::TestParamInfo<MarkerCase>& info) {
                             // Becomes the end of the test's name, so case names must be unique
                             // and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

} // namespace
