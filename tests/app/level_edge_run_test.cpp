// The left end of a level as the rescue flight shows it, played by the program itself: level 1-1 without
// a touch, where the runner falls into the first pit and the bubble's elastic flight back to the first
// checkpoint swings past it, far left of x = 0. The frame there shows the backdrop over its whole height
// (no plain strip of sky colour) and the level's ground going on (the first column again).

#include "program.hpp"
#include "run_report.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

namespace fs = std::filesystem;

// The screen column of world x `wx` and the screen row of world y `wy`, from the report's camera.
struct ScreenOfWorld {
    test::Rect view;   // world units, y up
    test::Rect screen; // pixels, y down
    int X(double wx) const {
        return static_cast<int>(std::floor(screen.x + (wx - view.x) / view.w * screen.w));
    }
    int Y(double wy) const {
        return static_cast<int>(std::floor(screen.y + (view.y + view.h - wy) / view.h * screen.h));
    }
};

TEST(LevelEdgeRunTest, TheRescueFlightPastTheLevelsLeftEndShowsBackdropAndGroundThere) {
    const fs::path dir = test::FreshDir("level_edge");
    const fs::path shot = dir / "edge.png";
    // 1.5 s after the fall into the first pit the bubble sets off; 0.45 s later it swings furthest left.
    const auto r = test::RunWithReport(dir, {"--headless", "--fixed-dt", "0.0166667", "--scene", "Level11",
                                             "--quit-after", "6.5", "--screenshot", shot.string()});
    ASSERT_EQ(r.program.exitCode, 0) << r.program.err;
    const std::optional<test::Rect> view = test::RectIn(r.report, "camera", "view");
    const std::optional<test::Rect> rect = test::RectIn(r.report, "camera", "rect");
    ASSERT_TRUE(view && rect) << r.report;
    // What this test is about: the view reaches well left of the level.
    ASSERT_LT(view->x, -8.0) << "the flight no longer swings past x = 0: " << r.report;
    const test::Screenshot picture(shot);
    ASSERT_TRUE(picture.ok());
    const ScreenOfWorld at{*view, *rect};

    // The frame's left edge, from under the display to the bottom: the backdrop's hills and the ground,
    // not one flat colour.
    const test::Rgb top = picture.At(0, 100);
    int differing = 0;
    for (int y = 100; y < picture.height(); ++y) {
        differing += picture.At(0, y) == top ? 0 : 1;
    }
    EXPECT_GT(differing, (picture.height() - 100) / 2) << "a plain strip along the frame's left edge";

    // Near the bottom of the view the first column is earth; left of x = 0 each column shows it again.
    const double wy = view->y + 0.25;
    const int row = at.Y(wy);
    const test::Rgb earth = picture.At(at.X(0.5), row);
    int columns = 0;
    for (double wx = -0.5; wx > view->x + 0.5; wx -= 1.0) {
        SCOPED_TRACE("world x " + std::to_string(wx));
        const test::Rgb seen = picture.At(at.X(wx), row);
        EXPECT_EQ(seen, earth) << "(" << seen.r << ", " << seen.g << ", " << seen.b
                               << ") where the earth is (" << earth.r << ", " << earth.g << ", " << earth.b
                               << ")";
        ++columns;
    }
    EXPECT_GT(columns, 5);
    fs::remove_all(dir);
}

} // namespace
