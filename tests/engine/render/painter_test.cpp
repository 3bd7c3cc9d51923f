// The painter's quick ways of drawing leave every pixel as SDL's software renderer drew the same frame
// given as one textured quad at a time: opaque and see-through tiles scaled up, from a picture whose
// height is not a power of two, tinted and faded sprites, mirrored ones, a quad half off the picture, a
// plain box, and a backdrop that hides the background. The reference is drawn here with
// SDL_RenderGeometry, as the painter drew every quad before it learned the quicker ways.

#include "engine/render/image_store.hpp"
#include "engine/render/offscreen_target.hpp"
#include "engine/render/painter.hpp"

#include "scratch.hpp"
#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::DrawItem;
using engine::DrawList;
using engine::PixelRect;
using engine::Vector2;

constexpr int kWidth = 320;
constexpr int kHeight = 180; // 20 pixels to the unit: the view is 16 x 9 units

// A picture whose pixels all differ from their neighbours, so that a rectangle one pixel off, or a
// smoothing that is not the same, changes the result. `alphaAt` gives each pixel's alpha.
engine::ImageId MadePicture(const char* name, int w, int h, float (*alphaAt)(int x, int y)) {
    engine::OffscreenTarget pic(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float r = static_cast<float>((x * 37 + y * 11) % 256) / 255.0f;
            const float g = static_cast<float>((x * 5 + y * 53) % 256) / 255.0f;
            const float b = static_cast<float>((x * y + 17) % 256) / 255.0f;
            pic.Fill({x, y, 1, 1}, Color{r, g, b, alphaAt(x, y)});
        }
    }
    const auto file = test::ScratchDir() / name;
    EXPECT_TRUE(pic.SavePng(file));
    return engine::ImageStore::Intern(file);
}

// A quad of `source` over the world rectangle from (x0, y0) to (x1, y1), y up; mirrored when x1 < x0.
DrawItem Quad(engine::ImageId image, PixelRect source, float x0, float y0, float x1, float y1,
              Color color = Color::White()) {
    DrawItem item;
    item.image = image;
    item.source = source;
    item.color = color;
    item.corners = {Vector2{x0, y1}, Vector2{x1, y1}, Vector2{x1, y0}, Vector2{x0, y0}};
    return item;
}

// Each quad as one SDL_RenderGeometry call, the corners mapped and rounded as the painter maps them.
void PaintAsGeometry(SDL_Renderer* renderer, const DrawList& list) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, engine::ColorByte(list.background.r),
                           engine::ColorByte(list.background.g), engine::ColorByte(list.background.b), 255);
    const SDL_Rect all{0, 0, kWidth, kHeight};
    SDL_RenderFillRect(renderer, &all);
    const Vector2 lo = list.view.min(), hi = list.view.max();
    const float sx = kWidth / (hi.x - lo.x), sy = kHeight / (hi.y - lo.y);
    for (const DrawItem& item : list.world) {
        SDL_Texture* texture = nullptr;
        float w = 1, h = 1;
        if (item.image != engine::kNoImage) {
            SDL_Surface* pixels = engine::ImageStore::Pixels(item.image);
            texture = SDL_CreateTextureFromSurface(renderer, pixels);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            w = static_cast<float>(pixels->w);
            h = static_cast<float>(pixels->h);
        }
        const float u0 = static_cast<float>(item.source.x) / w, v0 = static_cast<float>(item.source.y) / h;
        const float u1 = static_cast<float>(item.source.x + item.source.w) / w;
        const float v1 = static_cast<float>(item.source.y + item.source.h) / h;
        const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
        const SDL_Color c{engine::ColorByte(item.color.r), engine::ColorByte(item.color.g),
                          engine::ColorByte(item.color.b), engine::ColorByte(item.color.a)};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            const Vector2 p = item.corners[static_cast<std::size_t>(i)];
            v[i] = {{std::round((p.x - lo.x) * sx), std::round((hi.y - p.y) * sy)}, c, {us[i], vs[i]}};
        }
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
        SDL_RenderFlush(renderer);
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
    }
    SDL_RenderFlush(renderer);
}

long DifferingPixels(SDL_Surface* reference, const engine::OffscreenTarget& target) {
    long differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const auto* row = static_cast<const Uint8*>(reference->pixels) + y * reference->pitch;
            Uint8 r, g, b, a;
            SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], reference->format, &r, &g, &b, &a);
            const Color painted = target.PixelAt(x, y);
            differing += engine::ColorByte(painted.r) != r || engine::ColorByte(painted.g) != g ||
                                 engine::ColorByte(painted.b) != b
                             ? 1
                             : 0;
        }
    }
    return differing;
}

class PainterTest : public ::testing::Test {
protected:
    PainterTest() {
        list.hasCamera = true;
        list.view = {{8.0f, 4.5f}, {8.0f, 4.5f}};
        list.background = {0.2f, 0.4f, 0.9f, 1.0f};
        list.screenSize = {kWidth, kHeight};
        // 48 x 37, three columns and three rows of 16 x 12 tiles: rows 12 and 24 do not come back exact
        // from texture coordinates (24 / 37 * 37 falls just short of 24).
        atlas = MadePicture("atlas.png", 48, 37, [](int x, int y) {
            if (x < 16) {
                return 1.0f; // opaque tiles
            }
            if (x < 32) {
                return y % 12 < 6 ? 0.0f : 1.0f; // tiles with a hole in their top half
            }
            return 0.5f; // see-through tiles
        });
    }
    void ExpectSameAsGeometry(const char* what) {
        engine::OffscreenTarget target(kWidth, kHeight);
        const engine::Painter::Stats stats = target.Paint(list);
        SDL_Surface* reference =
            SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(reference);
        ASSERT_NE(renderer, nullptr);
        PaintAsGeometry(renderer, list);
        EXPECT_EQ(DifferingPixels(reference, target), 0) << what;
        EXPECT_GT(stats.copies, 0) << what;
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(reference);
    }

    DrawList list;
    engine::ImageId atlas = engine::kNoImage;
};

TEST_F(PainterTest, TilesAndSpritesLookAsTheyDidAsGeometry) {
    for (int i = 0; i < 16; ++i) {
        const float x = static_cast<float>(i);
        list.world.push_back(Quad(atlas, {(i % 3) * 16, (i / 3) % 3 * 12, 16, 12}, x, 0.0f, x + 1.0f, 1.0f));
    }
    list.world.push_back(Quad(atlas, {0, 24, 16, 12}, -0.37f, 2.0f, 1.63f, 3.5f)); // half off the left edge
    list.world.push_back(Quad(atlas, {16, 12, 16, 12}, 3.0f, 2.0f, 5.0f, 4.0f, {0.5f, 1.0f, 1.0f, 0.6f}));
    list.world.push_back(Quad(atlas, {32, 24, 16, 12}, 6.0f, 2.0f, 6.8f, 2.6f, {1.0f, 0.3f, 0.3f, 1.0f}));
    list.world.push_back(Quad(atlas, {0, 12, 16, 12}, 10.0f, 2.0f, 8.0f, 3.0f)); // mirrored
    list.world.push_back(Quad(engine::kNoImage, {0, 0, 1, 1}, 9.0f, 5.0f, 14.0f, 8.5f, {0, 0, 0, 0.35f}));
    list.world.push_back(Quad(atlas, {0, 0, 16, 12}, 15.5f, 8.0f, 16.8f, 9.6f));   // past the top right
    list.world.push_back(Quad(atlas, {16, 24, 16, 12}, 12.0f, 3.0f, 12.8f, 3.6f)); // at its own size
    ExpectSameAsGeometry("tiles and sprites over the background");
}

TEST_F(PainterTest, ABackdropThatCoversTheViewHidesTheBackgroundTheSameWay) {
    const engine::ImageId backdrop =
        MadePicture("backdrop.png", kWidth, kHeight, [](int, int) { return 1.0f; });
    list.world.push_back(Quad(backdrop, {0, 0, kWidth, kHeight}, 0.0f, 0.0f, 16.0f, 9.0f));
    list.world.push_back(Quad(atlas, {32, 12, 16, 12}, 2.0f, 2.0f, 4.0f, 3.0f));
    ExpectSameAsGeometry("an opaque backdrop and a see-through tile");
    // A backdrop that lets the background through (a faded one) still shows it.
    list.world.front().color.a = 0.5f;
    ExpectSameAsGeometry("a faded backdrop");
}

// A software painter keeps one copy of each picture it draws, in its own texture: the store gives back its
// decoded copy, and a second painter, which has to read the file again, draws the same frame.
TEST_F(PainterTest, APictureDrawnInSoftwareIsHeldOnceAndReadAgainWhenAskedAgain) {
    list.world.push_back(Quad(atlas, {32, 0, 16, 12}, 2.0f, 2.0f, 2.8f, 2.6f));   // see-through, own size
    list.world.push_back(Quad(atlas, {0, 12, 16, 12}, 5.0f, 2.0f, 7.0f, 3.5f));   // opaque, scaled
    list.world.push_back(Quad(atlas, {16, 24, 16, 12}, 9.0f, 2.0f, 12.0f, 4.0f)); // with a hole, scaled
    engine::ImageStore::Release(atlas); // other tests' references may have read it
    const std::size_t heldBefore = engine::ImageStore::BytesHeld();
    engine::OffscreenTarget first(kWidth, kHeight);
    first.Paint(list);
    EXPECT_EQ(engine::ImageStore::BytesHeld(), heldBefore) << "the decoded copy is given back";
    engine::OffscreenTarget second(kWidth, kHeight);
    second.Paint(list);
    long differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Color a = first.PixelAt(x, y), b = second.PixelAt(x, y);
            differing += engine::ColorByte(a.r) != engine::ColorByte(b.r) ||
                                 engine::ColorByte(a.g) != engine::ColorByte(b.g) ||
                                 engine::ColorByte(a.b) != engine::ColorByte(b.b)
                             ? 1
                             : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    ExpectSameAsGeometry("drawn from the texture's pixels");
}

// A window's surface often has no alpha: an opaque picture is then kept in its layout and drawn at its own
// size straight from it, a see-through one as before; both as SDL drew them as geometry.
TEST_F(PainterTest, AnOpaquePictureInAWindowsLayoutLooksAsItDidAsGeometry) {
    const engine::ImageId backdrop =
        MadePicture("backdrop_own_size.png", kWidth, kHeight, [](int, int) { return 1.0f; });
    list.world.push_back(
        Quad(backdrop, {0, 0, kWidth, kHeight}, 0.0f, 0.0f, 16.0f, 9.0f, {1, 0.8f, 0.6f, 1}));
    list.world.push_back(Quad(backdrop, {40, 30, 40, 20}, 1.0f, 1.0f, 3.0f, 2.0f)); // a part, own size
    list.world.push_back(Quad(backdrop, {40, 30, 40, 20}, 4.0f, 1.0f, 7.5f, 3.0f)); // a part, scaled
    list.world.push_back(Quad(backdrop, {0, 0, 80, 40}, 12.0f, 5.0f, 8.0f, 7.0f));  // mirrored
    list.world.push_back(Quad(atlas, {32, 12, 16, 12}, 2.0f, 4.0f, 2.8f, 4.6f));    // see-through, own size
    SDL_Surface* painted = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* reference = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* paintedBy = SDL_CreateSoftwareRenderer(painted);
    SDL_Renderer* referenceBy = SDL_CreateSoftwareRenderer(reference);
    ASSERT_NE(paintedBy, nullptr);
    ASSERT_NE(referenceBy, nullptr);
    {
        engine::Painter painter(paintedBy, SDL_PIXELFORMAT_RGB888);
        for (int frame = 0; frame < 2; ++frame) {
            SDL_SetRenderDrawColor(paintedBy, 0, 0, 0, 255);
            SDL_RenderClear(paintedBy);
            const engine::Painter::Stats stats = painter.Paint(list, kWidth, kHeight);
            SDL_RenderFlush(paintedBy);
            EXPECT_GT(stats.copies, 0);
        }
    }
    PaintAsGeometry(referenceBy, list);
    long differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        const auto* a =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(painted->pixels) + y * painted->pitch);
        const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(reference->pixels) +
                                                        y * reference->pitch);
        for (int x = 0; x < kWidth; ++x) {
            differing += (a[x] & 0xffffffu) != (b[x] & 0xffffffu) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    SDL_DestroyRenderer(paintedBy);
    SDL_DestroyRenderer(referenceBy);
    SDL_FreeSurface(painted);
    SDL_FreeSurface(reference);
}

} // namespace

// A painter holds one scene's pictures. The first frame of another scene lets go of the pictures it neither
// draws nor asked for, with their smoothed copies, and of the copies it does not use; a picture drawn again
// later is read again and looks the same. Within one scene a picture hidden for a while is kept.
TEST_F(PainterTest, ANewSceneLetsGoOfThePicturesAndCopiesItDoesNotDraw) {
    const engine::ImageId backdrop =
        MadePicture("scene_backdrop.png", kWidth, kHeight, [](int, int) { return 0.5f; });
    const DrawItem wholeBackdrop = Quad(backdrop, {0, 0, kWidth, kHeight}, 0.0f, 0.0f, 16.0f, 9.0f);
    const DrawItem backdropPart = Quad(backdrop, {40, 30, 40, 20}, 4.0f, 1.0f, 7.5f, 3.0f); // scaled
    const DrawItem tileLarge = Quad(atlas, {0, 12, 16, 12}, 5.0f, 5.0f, 7.0f, 6.5f);        // scaled
    const DrawItem tileSmall = Quad(atlas, {0, 12, 16, 12}, 9.0f, 5.0f, 10.0f, 5.75f);      // scaled
    const auto copyBytes = [](int w, int h) { return static_cast<std::size_t>(w * h * 4); };
    const std::size_t backdropBytes = copyBytes(kWidth, kHeight), atlasBytes = copyBytes(48, 37);
    const std::size_t partBytes = copyBytes(70, 40), largeBytes = copyBytes(40, 30);
    const std::size_t smallBytes = copyBytes(20, 15);
    const auto pixelsOf = [](const engine::OffscreenTarget& t) {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Color c = t.PixelAt(x, y);
                pixels.push_back(engine::ColorByte(c.r) << 16 | engine::ColorByte(c.g) << 8 |
                                 engine::ColorByte(c.b));
            }
        }
        return pixels;
    };

    engine::OffscreenTarget target(kWidth, kHeight);
    list.scene = 1;
    list.world = {wholeBackdrop, backdropPart, tileLarge};
    target.Paint(list);
    const std::vector<std::uint32_t> firstFrame = pixelsOf(target);
    EXPECT_EQ(target.PictureBytesHeld(), backdropBytes + atlasBytes + partBytes + largeBytes);

    list.world = {tileSmall}; // the same scene: what it drew before is kept
    target.Paint(list);
    EXPECT_EQ(target.PictureBytesHeld(), backdropBytes + atlasBytes + partBytes + largeBytes + smallBytes);

    list.scene = 2; // another scene that draws the atlas smaller only
    target.Paint(list);
    EXPECT_EQ(target.PictureBytesHeld(), atlasBytes + smallBytes);
    target.Paint(list);
    EXPECT_EQ(target.PictureBytesHeld(), atlasBytes + smallBytes);

    // A scene that asked for the backdrop while it was built (a menu that shows under a fade) keeps it,
    // though its first frame draws only the atlas.
    list.world = {wholeBackdrop, tileSmall};
    target.Paint(list);
    list.world = {tileSmall};
    engine::ImageStore::MarkAskedFor(backdrop);
    list.scene = 3;
    target.Paint(list);
    EXPECT_EQ(target.PictureBytesHeld(), backdropBytes + atlasBytes + smallBytes);
    list.scene = 4; // and the next scene, which did not ask, lets it go
    target.Paint(list);
    EXPECT_EQ(target.PictureBytesHeld(), atlasBytes + smallBytes);

    list.world = {wholeBackdrop, backdropPart, tileLarge}; // drawn again: read again, the same pixels
    target.Paint(list);
    EXPECT_EQ(pixelsOf(target), firstFrame);
    EXPECT_EQ(target.PictureBytesHeld(), backdropBytes + atlasBytes + partBytes + largeBytes + smallBytes);
}

// A rectangle drawn at a new size every frame (a panel growing into view) keeps only its last eight copies,
// all copies together stay within the budget, and copies drawn in the same frame are all kept.
TEST_F(PainterTest, SmoothedCopiesOfAnimatedSizesAreBounded) {
    const std::size_t atlasBytes = 48 * 37 * 4;
    const auto tileAt = [&](float size) {
        return Quad(atlas, {0, 12, 16, 12}, 1.0f, 1.0f, 1.0f + size, 1.0f + size * 0.75f);
    };
    // What one copy of the tile at `size` holds, painted alone.
    const auto copyBytes = [&](float size) {
        engine::OffscreenTarget alone(kWidth, kHeight);
        DrawList one = list;
        one.world = {tileAt(size)};
        alone.Paint(one);
        return alone.PictureBytesHeld() - atlasBytes;
    };
    engine::OffscreenTarget target(kWidth, kHeight);
    std::size_t lastEight = 0;
    for (int frame = 0; frame < 14; ++frame) {
        const float size = 2.0f + 0.25f * static_cast<float>(frame);
        list.world = {tileAt(size)};
        target.Paint(list);
        lastEight += frame >= 6 ? copyBytes(size) : 0;
    }
    EXPECT_EQ(target.PictureBytesHeld(), atlasBytes + lastEight);

    // Ten sizes in one frame, then the same ten again: none is let go while it is being drawn.
    list.world.clear();
    std::size_t ten = 0;
    for (int i = 0; i < 10; ++i) {
        list.world.push_back(tileAt(1.0f + static_cast<float>(i) * 0.5f));
        ten += copyBytes(1.0f + static_cast<float>(i) * 0.5f);
    }
    target.Paint(list);
    target.Paint(list);
    EXPECT_EQ(target.PictureBytesHeld(), atlasBytes + ten);

    // Copies of many large rectangles (3.5 MiB each, drawn past the view) stay within the 8 MiB budget.
    const engine::ImageId big = MadePicture("big_for_copies.png", 256, 256, [](int, int) { return 1.0f; });
    for (int i = 0; i < 6; ++i) {
        list.world = {Quad(big, {i, i, 128, 128}, 0.0f, 0.0f, 64.0f, 36.0f)}; // 1280 x 720 pixels
        target.Paint(list);
    }
    EXPECT_LE(target.PictureBytesHeld(), 256 * 256 * 4 + atlasBytes + (std::size_t{8} << 20));
}
