// Pictures are measured from their PNG header before they are decoded: one whose header claims more than
// the size limit is refused at once, naming the file and the sheet that refers to it, instead of
// costing gigabytes and half a minute before the decoder gives up.

#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/render/image_store.hpp"
#include "engine/render/png_header.hpp"
#include "engine/render/sprite_sheet.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kArt = fs::path(SEASONS_FIXTURES_DIR) / "art";
// 69 bytes whose header says 65535 x 65535.
const fs::path kGiant = kArt / "giant.png";
constexpr const char* kGiantSize = "65535 x 65535 pixels, more than the 8192 x 8192 a picture may have";

class PngHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearRecent();
    }
    void TearDown() override { Content::SetRoots({}); }
};

TEST_F(PngHeaderTest, TheHeaderGivesTheSizeWithoutDecoding) {
    ASSERT_EQ(fs::file_size(kGiant), 69u);
    const auto giant = PngHeader::Read(kGiant);
    ASSERT_TRUE(giant);
    EXPECT_EQ(giant->width, 65535);
    EXPECT_EQ(giant->height, 65535);
    EXPECT_FALSE(giant->FitsTheLimit());

    const auto shipped = PngHeader::Read(fs::path(SEASONS_SOURCE_DIR) / "content" / "art" / "ui.png");
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->width, 1284);
    EXPECT_EQ(shipped->height, 692);
    EXPECT_TRUE(shipped->FitsTheLimit());

    // Not a PNG: an atlas file, a missing one.
    EXPECT_FALSE(PngHeader::Read(kArt / "blocks.atlas.xml"));
    EXPECT_FALSE(PngHeader::Read(kArt / "nowhere.png"));
}

TEST_F(PngHeaderTest, TheLimitIsOnEachSide) {
    struct Case {
        int width, height;
        bool fits;
    };
    for (const Case& c :
         {Case{8192, 8192, true}, Case{8193, 1, false}, Case{1, 8193, false}, Case{1284, 692, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ((PngHeader{c.width, c.height}.FitsTheLimit()), c.fits);
    }
}

TEST_F(PngHeaderTest, AHugePictureIsRefusedBeforeDecodingNamingTheFile) {
    const ImageId id = ImageStore::Intern(kGiant);
    EXPECT_EQ(ImageStore::Pixels(id), nullptr);
    EXPECT_EQ(ImageStore::Pixels(id), nullptr) << "asked again: refused again, said once";
    const auto lines = Log::Recent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Log::Level::Error);
    EXPECT_EQ(lines[0].text, "Picture " + kGiant.lexically_normal().string() + ": " + kGiantSize);
}

TEST_F(PngHeaderTest, AFileThatIsNoPngIsRefusedNamingTheFile) {
    const fs::path atlas = kArt / "blocks.atlas.xml";
    EXPECT_EQ(ImageStore::Pixels(ImageStore::Intern(atlas)), nullptr);
    ASSERT_EQ(Log::Recent().size(), 1u);
    EXPECT_EQ(Log::Recent()[0].text, "Picture " + atlas.lexically_normal().string() + ": not a PNG picture");
}

TEST_F(PngHeaderTest, ASheetWhosePictureIsTooLargeFailsWithItsFileAndLine) {
    Content::SetRoots({SEASONS_FIXTURES_DIR});
    SpriteSheet::ClearCache();
    EXPECT_FALSE(Sprite::Find("giant", "all"));
    const auto lines = Log::Recent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text,
              (kArt / "giant.atlas.xml").string() + ":3: the picture giant.png is " + kGiantSize);

    // A picture asked for by name is measured the same way.
    Log::ClearRecent();
    EXPECT_FALSE(Sprite::Picture("giant", 64.0f).image);
    ASSERT_EQ(Log::Recent().size(), 1u);
    EXPECT_EQ(Log::Recent()[0].text, (kArt / "giant.png").string() + ": " + kGiantSize);
    SpriteSheet::ClearCache();
}

} // namespace
} // namespace engine
