// The level picture on a fixture level three screens long whose stone tower rises to y 18 and carries a
// coin at y 20.5, far above the game camera's fixed view (its top is at 11.8): the whole tower and the
// coin are in the picture, with the ground's lowest tile and a margin; and the backdrop reads as one
// picture where the screens meet, as it does inside each screen.

#include "level_picture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

namespace fs = std::filesystem;
using picture::LevelPicture;

const LevelPicture& FixturePicture() {
    static const LevelPicture painted = [] {
        LevelPicture p(
            {fs::path(SEASONS_FIXTURES_DIR) / "picture_content", fs::path(SEASONS_SOURCE_DIR) / "content"},
            "Level12");
        std::string error;
        EXPECT_TRUE(p.Paint(0.0f, 1000.0f, error)) << error;
        return p;
    }();
    return painted;
}

float Difference(engine::Color a, engine::Color b) {
    return (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) * 255.0f;
}

bool IsCoinGold(engine::Color c) {
    return c.r > 0.85f && c.g > 0.55f && c.b < 0.55f;
}

TEST(LevelPictureTest, ShowsTheWholeHeightOfTheLevelWithTheTowerAndTheCoinAboveTheCamera) {
    const LevelPicture& p = FixturePicture();
    ASSERT_GT(p.width(), 0);
    EXPECT_EQ(p.width(), 3 * LevelPicture::kScreenWidth);
    // From the ground's lowest tile (y 0) to above the high coin, each with a margin.
    EXPECT_LE(p.shown().min().y, -LevelPicture::kMargin);
    EXPECT_GE(p.shown().max().y, 20.9f + LevelPicture::kMargin);
    EXPECT_EQ(p.height(), static_cast<int>(std::lround(p.shown().size().y * LevelPicture::kPixelsPerUnit)));

    // The coin high above the tower is drawn where it is, the sky beside it, and the tower's top stone.
    EXPECT_TRUE(IsCoinGold(p.ColorAt({30.5f, 20.5f})));
    EXPECT_FALSE(IsCoinGold(p.ColorAt({27.5f, 20.5f})));
    EXPECT_GT(Difference(p.ColorAt({30.5f, 17.5f}), p.ColorAt({27.5f, 17.5f})), 60.0f);
    // The low coin and the ground still are where the game shows them.
    EXPECT_TRUE(IsCoinGold(p.ColorAt({10.5f, 3.5f})));
    EXPECT_GT(Difference(p.ColorAt({10.5f, 1.5f}), p.ColorAt({10.5f, 6.0f})), 60.0f);
}

// Where two screens meet, neighbouring pixel columns of the backdrop (hills and clouds from y 3.5 up to
// the top of the game's view) differ no more than neighbouring columns inside a screen do.
TEST(LevelPictureTest, TheBackdropHasNoSeamWhereTheScreensMeet) {
    const LevelPicture& p = FixturePicture();
    ASSERT_GT(p.width(), 0);
    const auto rowOf = [&](float y) {
        return static_cast<int>((p.shown().max().y - y) * LevelPicture::kPixelsPerUnit);
    };
    const int firstRow = rowOf(p.cameraHeight() + LevelPicture::kScreenUnitsY * 0.5f) + 1;
    const int lastRow = rowOf(3.5f);
    const auto columnStep = [&](int x) {
        float sum = 0.0f;
        for (int y = firstRow; y < lastRow; ++y) {
            sum += Difference(p.PixelAt(x - 1, y), p.PixelAt(x, y));
        }
        return sum / static_cast<float>(lastRow - firstRow);
    };
    std::vector<float> steps;
    for (int x = 1; x < p.width(); ++x) {
        if (x % LevelPicture::kScreenWidth != 0) {
            steps.push_back(columnStep(x));
        }
    }
    // A typical step inside a screen: past the smooth sky most of the way, and the hills' and clouds'
    // outlines now and then.
    std::sort(steps.begin(), steps.end());
    const float inside = steps[steps.size() * 9 / 10];
    for (int join = LevelPicture::kScreenWidth; join < p.width(); join += LevelPicture::kScreenWidth) {
        EXPECT_LT(columnStep(join), 2.0f * inside + 1.0f) << "the screens meeting at pixel column " << join;
    }
}

// Above the backdrop the sky's colour carries on without a line; below the ground the ground's green of
// the backdrop's bottom, not the sky.
TEST(LevelPictureTest, TheSkyCarriesOnAboveTheBackdropAndTheGroundBelowIt) {
    const LevelPicture& p = FixturePicture();
    ASSERT_GT(p.width(), 0);
    const float backdropTop = p.cameraHeight() + LevelPicture::kScreenUnitsY * 0.5f;
    const float pixel = 1.0f / LevelPicture::kPixelsPerUnit;
    for (const float x : {5.5f, 19.99f, 45.2f}) {
        const engine::Color sky = p.ColorAt({x, backdropTop - 2.0f * pixel});
        EXPECT_LT(Difference(p.ColorAt({x, backdropTop + 2.0f * pixel}), sky), 12.0f) << "at x " << x;
        EXPECT_LT(Difference(p.ColorAt({x, backdropTop + 3.0f}), sky), 12.0f) << "at x " << x;
        const engine::Color below = p.ColorAt({x, -0.5f});
        EXPECT_GT(below.g, below.b + 0.1f) << "at x " << x;
        EXPECT_LT(Difference(below, p.ColorAt({x, -0.9f})), 1.0f) << "at x " << x;
    }
}

} // namespace
