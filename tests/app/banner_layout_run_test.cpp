// What the banner along the bottom of the screen leaves to the player, played by the program itself: a
// level and the tutorial reached through the menus (where the banner shows) are drawn whole above it,
// the same world as a run started with --scene (no banner) scaled into the room above the banner with
// the display in the same places over it; the options panel of the main menu lies above it too, its
// buttons inside its inner border.

#include "program.hpp"
#include "run_report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kEnglish = "LANGUAGE= LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8";

struct BannerRun {
    fs::path dir;

    explicit BannerRun(const std::string& name) : dir(test::FreshDir(name)) {}
    ~BannerRun() { fs::remove_all(dir); }

    std::string Run(const std::string& input, double seconds,
                    const std::vector<std::string>& more = {}) const {
        return test::RunScript(dir, input, seconds, more, kEnglish);
    }
};

// The banner that shows, and the screen's width: the report's ui starts with the canvas over the screen.
test::Rect Banner(const std::string& report) {
    const std::optional<test::Rect> banner = test::RectIn(report, "ads", "bannerRect");
    EXPECT_TRUE(banner.has_value()) << "no banner shows: " << report;
    return banner.value_or(test::Rect{});
}

// The camera's view is drawn whole above the banner, as large as fits, centred across.
void ExpectViewAboveTheBanner(const std::string& report) {
    const test::Rect banner = Banner(report);
    const std::optional<test::Rect> view = test::RectIn(report, "camera", "rect");
    ASSERT_TRUE(view.has_value()) << report;
    EXPECT_FALSE(view->Overlaps(banner)) << "the play field lies under the banner";
    EXPECT_NEAR(view->bottom(), banner.y, 0.5) << "the view does not fill the room above the banner";
    EXPECT_NEAR(view->w / view->h, 16.0 / 9.0, 0.01) << "the world is stretched";
    EXPECT_NEAR(view->x + view->w * 0.5, banner.x + banner.w * 0.5, 0.5) << "the view is not centred";
    // Nothing of the level's interface lies under the banner either: the canvas is laid over the view.
    const std::optional<test::Rect> canvas = test::UiRect(report, "Canvas");
    ASSERT_TRUE(canvas.has_value()) << report;
    EXPECT_TRUE(view->Holds(*canvas)) << "the interface reaches under the banner";
}

TEST(BannerLayoutRunTest, ALevelReachedThroughTheMenusShowsTheSameWorldAsADirectStartWholeAboveTheBanner) {
    const BannerRun run("banner_level");
    ASSERT_EQ(test::SaveTutorialDone(run.dir), "");
    const std::string menus =
        run.Run("5.0 click Canvas/MainMenu/Play\n6.2 click Canvas/LevelSelectionMenu/Level11\n", 11.0);
    ASSERT_NE(menus.find(R"("scene":"Level11")"), std::string::npos) << menus;
    ExpectViewAboveTheBanner(menus);

    // A direct start shows no banner and draws the view over the whole screen.
    const std::string direct = run.Run("", 2.0, {"--scene", "Level11"});
    ASSERT_EQ(test::RectIn(direct, "ads", "bannerRect"), std::nullopt) << direct;
    const std::optional<test::Rect> fullView = test::RectIn(direct, "camera", "rect");
    const std::optional<test::Rect> fitted = test::RectIn(menus, "camera", "rect");
    ASSERT_TRUE(fullView && fitted);
    EXPECT_EQ(fullView->x, 0.0);
    EXPECT_EQ(fullView->y, 0.0);

    // The camera sees as much of the world either way: what comes into view, and so the play, is the same.
    const std::optional<test::Rect> worldThroughMenus = test::RectIn(menus, "camera", "view");
    const std::optional<test::Rect> worldDirect = test::RectIn(direct, "camera", "view");
    ASSERT_TRUE(worldThroughMenus && worldDirect);
    EXPECT_DOUBLE_EQ(worldThroughMenus->w, worldDirect->w);
    EXPECT_DOUBLE_EQ(worldThroughMenus->h, worldDirect->h);

    // The display keeps its places over the view: each element where the direct start has it, scaled.
    const double scale = fitted->w / fullView->w;
    for (const char* path : {"Canvas/HUD/HudPill", "Canvas/HUD/HealthText", "Canvas/HUD/CoinText",
                             "Canvas/HUD/StarBarBack", "Canvas/HUD/LevelText", "Canvas/TopBar/PauseButton"}) {
        SCOPED_TRACE(path);
        const std::optional<test::Rect> there = test::UiRect(menus, path);
        const std::optional<test::Rect> here = test::UiRect(direct, path);
        ASSERT_TRUE(there && here);
        EXPECT_NEAR(there->x, fitted->x + here->x * scale, 0.6);
        EXPECT_NEAR(there->y, fitted->y + here->y * scale, 0.6);
        EXPECT_NEAR(there->w, here->w * scale, 0.6);
        EXPECT_NEAR(there->h, here->h * scale, 0.6);
    }
}

TEST(BannerLayoutRunTest, TheTutorialReachedThroughTheMenusIsDrawnWholeAboveTheBanner) {
    const BannerRun run("banner_tutorial");
    const std::string json = run.Run("5.0 click Canvas/MainMenu/Play\n", 8.5);
    ASSERT_NE(json.find(R"("scene":"TutorialScene")"), std::string::npos) << json;
    ExpectViewAboveTheBanner(json);
    // Its first pop-up and its button are on the canvas over the view.
    const std::optional<test::Rect> view = test::RectIn(json, "camera", "rect");
    ASSERT_TRUE(view.has_value());
    bool popUpShown = false;
    for (const char* path : {"Canvas/PopUps/TutorialPopUp", "Canvas/PopUps/TutorialPopUp/Button"}) {
        if (const std::optional<test::Rect> r = test::UiRect(json, path); r && test::UiActive(json, path)) {
            popUpShown = true;
            EXPECT_TRUE(view->Holds(*r)) << path;
        }
    }
    EXPECT_TRUE(popUpShown) << json;
}

// The panel picture's inner border, a line 3 px wide 18 px in from the edges of its 640 x 480 pixels, and
// 34 px above its bottom edge where its lower lip is: what lies inside it on the screen, for a panel
// drawn over `panel`.
test::Rect InsideTheInnerBorder(const test::Rect& panel) {
    const double sx = panel.w / 640.0, sy = panel.h / 480.0;
    return {panel.x + 19.5 * sx, panel.y + 19.5 * sy, panel.w - 2 * 19.5 * sx, panel.h - (19.5 + 35.5) * sy};
}

TEST(BannerLayoutRunTest, TheOptionsPanelLiesAboveTheBannerWithItsButtonsInsideItsInnerBorder) {
    const BannerRun run("banner_options");
    const std::string json = run.Run("5.0 click Canvas/MainMenu/Options\n", 6.0, {"--language", "Turkish"});
    constexpr const char* kPanel = "Canvas/MainMenu/OptionsPanel/Panel";
    ASSERT_TRUE(test::UiActive(json, kPanel)) << json;
    ASSERT_NE(json.find(R"("text":"Geri")"), std::string::npos) << json;
    const std::optional<test::Rect> panel = test::UiRect(json, kPanel);
    ASSERT_TRUE(panel.has_value());
    EXPECT_FALSE(panel->Overlaps(Banner(json))) << "the panel's bottom edge is hidden behind the banner";
    EXPECT_GE(panel->y, 0.0);

    const test::Rect inside = InsideTheInnerBorder(*panel);
    for (const char* button : {"Close", "FullScreen", "Language", "SoundSwitch"}) {
        SCOPED_TRACE(button);
        const std::optional<test::Rect> r = test::UiRect(json, std::string(kPanel) + "/" + button);
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(inside.Holds(*r)) << "crosses the panel's inner border: [" << r->x << ", " << r->y << ", "
                                      << r->w << ", " << r->h << "]";
    }
}

} // namespace
