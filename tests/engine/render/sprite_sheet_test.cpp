// Sprite sheets: atlas files give each named sprite its rectangle, pivot and scale; bad files and missing
// names give one error line naming the file and the problem.

#include "engine/anim/animator_controller.hpp"
#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/render/image_store.hpp"
#include "engine/render/sprite_sheet.hpp"

#include <gtest/gtest.h>

#include "scratch.hpp"

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(SpriteSheetTest, AtlasGivesRectanglesPivotsAndSizes) {
    engine::Content::SetRoots({SEASONS_FIXTURES_DIR});
    // The roots and the sheet cache are static, so they outlive a single test. Clearing the cache
    // makes the lookups below read blocks from the fixtures folder instead of reusing a sheet
    // loaded under other roots.
    engine::SpriteSheet::ClearCache();
    const engine::Sprite green = engine::Sprite::Find("blocks", "green");
    EXPECT_EQ(green.rect, (engine::PixelRect{34, 0, 32, 64}));
    EXPECT_EQ(green.pivot, (engine::Vector2{0.5f, 0.0f}));
    EXPECT_EQ(green.size(), (engine::Vector2{1.0f, 2.0f})) << "32 pixels per unit";
    // The bounds are relative to the pivot: a 1 x 2 unit sprite with its pivot at (0.5, 0) starts
    // 0.5 x 1 to the left of it and 0 x 2 below it, so the minimum is (-0.5, 0).
    EXPECT_EQ(green.localBounds().min(), (engine::Vector2{-0.5f, 0.0f}));
    const engine::Sprite red = engine::Sprite::Find("blocks", "red");
    EXPECT_EQ(red.image, green.image) << "one picture per sheet";
    EXPECT_EQ(red.pivot, (engine::Vector2{0.5f, 0.5f})) << "the centre when none is given";
    // A scene built later asks for the picture again by looking up a sprite of its cached sheet.
    const std::uint64_t before = engine::ImageStore::AskSerial();
    EXPECT_EQ(engine::Sprite::Find("blocks", "green").image, green.image);
    // The serial was read just before the lookup, so a strictly greater value shows that the
    // lookup itself counted as asking, even though the sheet was already loaded.
    EXPECT_GT(engine::ImageStore::LastAskedFor(green.image), before);
}

TEST(SpriteSheetTest, MissingSheetsAndSpritesAreReportedAndDrawNothing) {
    engine::Content::SetRoots({SEASONS_FIXTURES_DIR});
    engine::SpriteSheet::ClearCache();
    engine::Log::SetEcho(false);
    // The log is emptied first because the test counts its lines exactly.
    engine::Log::ClearRecent();
    EXPECT_FALSE(engine::Sprite::Find("blocks", "purple"));
    EXPECT_FALSE(engine::Sprite::Find("nowhere", "red"));
    // A different sprite of the same missing sheet adds no line, so three failed lookups leave two
    // messages.
    EXPECT_FALSE(engine::Sprite::Find("nowhere", "green"));
    // Echo comes back on before the ASSERT below, which leaves the test at once when it fails.
    engine::Log::SetEcho(true);
    const auto lines = engine::Log::Recent();
    ASSERT_EQ(lines.size(), 2u) << "a missing sheet is reported once";
    EXPECT_EQ(lines[0].text, "Sprite 'purple' is not in the sheet blocks");
    EXPECT_EQ(lines[1].text, "Sprite sheet art/nowhere.atlas.xml not found in the content folders");
}

TEST(SpriteSheetTest, MalformedAtlasNamesTheLineAndTheProblem) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each text is parsed as if it were a.xml, and the newlines in it decide the line number
    // expected in the message. In the row with x 8000 and w 193 each number is below 8192, but the
    // right edge falls at 8193, one pixel too far.
    const Case cases[] = {
        {"<atlas>\n</atlas>", "a.xml:1: <atlas> needs an image attribute"},
        {"<atlas image=\"a.png\">\n<sprite name=\"x\" x=\"0\" y=\"0\" w=\"0\" h=\"4\"/></atlas>",
         "a.xml:2: sprite 'x' needs x, y, w and h in pixels (w, h above 0)"},
        // Not a number is no size either, though no comparison with 0 fails for it.
        {"<atlas image=\"a.png\">\n<sprite name=\"x\" x=\"0\" y=\"0\" w=\"nan\" h=\"4\"/></atlas>",
         "a.xml:2: sprite 'x' needs x, y, w and h in pixels (w, h above 0)"},
        // Numbers past any picture there may be would not fit the rectangle's integers.
        {"<atlas image=\"a.png\">\n<sprite name=\"x\" x=\"1e30\" y=\"0\" w=\"4\" h=\"4\"/></atlas>",
         "a.xml:2: sprite 'x' needs x, y, w and h in pixels (w, h above 0) within 8192 x 8192"},
        {"<atlas image=\"a.png\">\n<sprite name=\"x\" x=\"0\" y=\"0\" w=\"4\" h=\"1e30\"/></atlas>",
         "a.xml:2: sprite 'x' needs x, y, w and h in pixels (w, h above 0) within 8192 x 8192"},
        {"<atlas image=\"a.png\">\n<sprite name=\"x\" x=\"8000\" y=\"0\" w=\"193\" h=\"4\"/></atlas>",
         "a.xml:2: sprite 'x' needs x, y, w and h in pixels (w, h above 0) within 8192 x 8192"},
        {"<atlas image=\"a.png\">\n<sprite name=\"x\" x=\"0\" y=\"0\" w=\"4\" h=\"4\" "
         "pivotX=\"left\"/></atlas>",
         "a.xml:2: sprite 'x' has a pivot that is not a number"},
        {"<atlas image=\"a.png\"><sprite name=\"x\" x=\"0\" y=\"0\" w=\"4\" h=\"4\"/>\n"
         "<sprite name=\"x\" x=\"4\" y=\"0\" w=\"4\" h=\"4\"/></atlas>",
         "a.xml:2: sprite 'x' appears twice"},
        {"<atlas image=\"a.png\" pixelsPerUnit=\"0\"/>", "a.xml:1: pixelsPerUnit must be a positive number"},
        {"<atlas image=\"a.png\">\n<sprite", "a.xml:2: malformed XML"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::SpriteSheet::Parse(c.text, ".", "a.xml", error));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the message may go on after the expected words.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
    // Up to the edge of the largest picture is a rectangle.
    std::string error;
    // Both edges land exactly on the limit, 8000 + 192 = 8192 and 8191 + 1 = 8192, which shows
    // that the limit is inclusive.
    const auto edge = engine::SpriteSheet::Parse(
        "<atlas image=\"a.png\"><sprite name=\"x\" x=\"8000\" y=\"8191\" w=\"192\" h=\"1\"/></atlas>", ".",
        "a.xml", error);
    ASSERT_TRUE(edge) << error;
    EXPECT_EQ(edge->Find("x")->rect, (engine::PixelRect{8000, 8191, 192, 1}));
}

// Sheets are looked up by name and name their picture: neither may lead outside the content folders, even
// to a file that is there.
TEST(SpriteSheetPathsTest, NamesAndPicturesLeadingOutOfTheContentFoldersAreRefused) {
    const fs::path scratch = test::ScratchDir();
    const fs::path root = scratch / "content";
    // Starting from an empty content folder matters because the plain copy_file into it throws
    // when its target already exists.
    fs::remove_all(root);
    fs::create_directories(root / "art");
    const fs::path atlas = fs::path(SEASONS_FIXTURES_DIR) / "art" / "blocks.atlas.xml";
    fs::copy_file(atlas, root / "art" / "blocks.atlas.xml");
    // This copy lies beside the content folder, where remove_all does not reach, so one left by an
    // earlier run has to be overwritten. It is a valid atlas, so only its place can be the reason
    // for refusing it.
    fs::copy_file(atlas, scratch / "secret.atlas.xml", fs::copy_options::overwrite_existing);
    engine::Content::SetRoots({root});
    engine::SpriteSheet::ClearCache();
    engine::Log::SetEcho(false);
    engine::Log::ClearRecent();

    EXPECT_TRUE(engine::Sprite::Find("blocks", "red"));
    // From content/art the two steps up lead to the scratch folder, exactly where the copied atlas
    // lies. The successful lookup before it must log nothing, or the count below would be two.
    EXPECT_FALSE(engine::Sprite::Find("../../secret", "red"));
    ASSERT_EQ(engine::Log::Recent().size(), 1u);
    EXPECT_EQ(engine::Log::Recent()[0].text,
              "Sprite sheet art/../../secret.atlas.xml: the path leads outside the content folders");

    // An animation that names such a sheet fails at its line.
    std::string error;
    EXPECT_FALSE(engine::AnimatorController::Parse(
        "<controller>\n<state name=\"A\">\n<frames sheet=\"../../secret\">red</frames></state></controller>",
        "test.anim.xml", error));
    EXPECT_EQ(error, "test.anim.xml:3: sprite sheet '../../secret' cannot be loaded");

    // The loop variable is a std::string so that the literals around it can be joined with +. The
    // paths cover a long climb, an absolute path and a climb just past the root.
    for (const std::string image : {"../../../../../../../etc/passwd", "/dev/zero", "../../secret.png"}) {
        SCOPED_TRACE(image);
        EXPECT_FALSE(
            engine::SpriteSheet::Parse("<atlas image=\"" + image + "\"/>", root / "art", "a.xml", error));
        EXPECT_EQ(error, "a.xml:1: the picture '" + image + "' lies outside the content folders");
    }
    // Dots alone are no reason to refuse: this path resolves to art/blocks.png inside the root.
    // Only the atlas was copied there, so parsing has to succeed without the picture on disk.
    EXPECT_TRUE(
        engine::SpriteSheet::Parse("<atlas image=\"../art/./blocks.png\"/>", root / "art", "a.xml", error))
        << error;
    // The cache now holds the blocks sheet from the scratch folder, which must not be handed to a
    // later test that uses other roots.
    engine::SpriteSheet::ClearCache();
    engine::Content::SetRoots({});
}

} // namespace
