// What the program shows and reports of the drawing: a headless screenshot of the program's frame, and
// the report's list of user-interface elements.

#include "program.hpp"

#include "app/report.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(PresenterTest, HeadlessScreenshotWritesAPngOfTheFrame) {
    const fs::path dir = test::FreshDir("screenshot");
    const fs::path shot = dir / "frame.png";
    // The picture is asked for at 0.25 seconds, well before the run ends at 0.5, so the frame is
    // drawn while the program is still running.
    const auto r = test::RunProgram({"--headless", "--quit-after", "0.5", "--screenshot",
                                     shot.string() + "@0.25", "--data-dir", (dir / "data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string png = engine::Content::ReadFile(shot).value_or("");
    // An unreadable file has become an empty string and stops here. The eight signature bytes, the
    // first chunk's length and type, and the two sizes fill 24 bytes, so the reads up to index 23
    // below stay in range.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Width and height from the header: the headless screen is 1280 x 720.
    auto be32 = [&](std::size_t at) {
        // PNG stores numbers with the high byte first. Each char goes through unsigned char
        // because a plain one may be signed: 720 is the bytes 0, 0, 2, 208, and 208 would
        // otherwise be read as negative and spoil the sum.
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 1280);
    EXPECT_EQ(be32(20), 720);
    fs::remove_all(dir);
}

TEST(PresenterTest, ReportListsTheUserInterface) {
    engine::World world;
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>();
    engine::SceneObject& menu = world.CreateObject("MainMenu", &canvas);
    menu.AddBehaviour<engine::UiRect>().Stretch();
    engine::SceneObject& play = world.CreateObject("Play", &menu);
    // Centred in a 1280 x 720 canvas, the middle is at 640, 360; taking off half of 200 x 80 gives
    // the reported corner 540, 320.
    play.AddBehaviour<engine::UiRect>().Place({0.5f, 0.5f}, {0, 0}, {200, 80});
    play.AddBehaviour<engine::UiImage>();
    play.AddBehaviour<engine::UiButton>().interactable = false;
    engine::SceneObject& title = world.CreateObject("Title", &menu);
    // Anchors count upwards but the report counts down from the top: the centre lies 60 below the
    // top edge, so the corner is at 640 - 300 = 340 and 60 - 40 = 20.
    title.AddBehaviour<engine::UiRect>().Place({0.5f, 1.0f}, {0, -60}, {600, 80});
    title.AddBehaviour<engine::UiText>("Koş");
    // An inactive element must still be listed, with its text and rectangle, and marked as not
    // active.
    title.SetActive(false);

    const fs::path dir = test::FreshDir("ui-report");
    ASSERT_TRUE(app::WriteReport(world, dir / "r.json"));
    const std::string json = engine::Content::ReadFile(dir / "r.json").value_or("");
    EXPECT_NE(
        json.find(
            R"({"path":"Canvas/MainMenu/Play","active":true,"interactable":false,"rect":[540,320,200,80]})"),
        std::string::npos)
        << json;
    EXPECT_NE(
        json.find(R"({"path":"Canvas/MainMenu/Title","active":false,"text":"Koş","rect":[340,20,600,80]})"),
        std::string::npos)
        << json;
    fs::remove_all(dir);
}

} // namespace
