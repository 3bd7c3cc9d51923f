// From scene to pixels: the tile map draws only its visible cells and follows cleared cells (and, asked
// to, its first column again left of its start), sorting orders stack sprites, opaque tiles are copied
// without blending, and the camera's view maps onto the picture the right way up, mirrored sprites
// included; while a banner strip is kept free the view and the canvas are drawn whole beside it.

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/offscreen_target.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/tile_map_renderer.hpp"
#include "engine/tilemap/tile_map.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"

#include <gtest/gtest.h>

#include "scratch.hpp"
#include <algorithm>

namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;
using engine::Color;

bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

class DrawingTest : public ::testing::Test {
protected:
    DrawingTest() {
        // The camera shows x 0 to 16 and y 0 to 9: 80 pixels per unit on a 1280 x 720 picture.
        camera = &world.CreateObject("camera");
        camera->SetPosition({8.0f, 4.5f});
        auto& c = camera->AddBehaviour<engine::Camera>();
        c.orthographicSize = 4.5f;
        c.backgroundColor = {0, 0, 0, 1};
    }
    const engine::DrawList& Frame() {
        world.Step(kDt);
        return world.Get<engine::Renderer>().drawList();
    }
    // A tileset whose 4 x 2 picture of 8-pixel tiles is made here: tile i has the colour of its id.
    std::shared_ptr<engine::Tileset> MadeTileset() {
        const fs::path file = test::ScratchDir() / "tiles.png";
        engine::OffscreenTarget pic(32, 16);
        for (int id = 0; id < 8; ++id) {
            pic.Fill({(id % 4) * 8, (id / 4) * 8, 8, 8}, TileColor(id));
        }
        pic.SavePng(file);
        auto t = std::make_shared<engine::Tileset>();
        t->imagePath = file.string();
        t->tileWidth = t->tileHeight = 8;
        t->columns = 4;
        t->tileCount = 8;
        t->tiles.resize(8);
        return t;
    }
    static Color TileColor(int id) {
        return {0.1f * static_cast<float>(id + 1), 0.5f, 1.0f - 0.1f * id, 1.0f};
    }

    engine::World world;
    engine::SceneObject* camera = nullptr;
};

TEST_F(DrawingTest, TileMapDrawsOnlyVisibleCellsAndFollowsChanges) {
    engine::SceneObject& o = world.CreateObject("ground");
    auto& map = o.AddBehaviour<engine::TileMap>();
    // 100 x 3 cells, every cell filled but one.
    std::vector<int> ids(300, 2);
    ids[5] = -1;
    map.SetTiles(MadeTileset(), {0, 0}, 100, 3, ids);
    o.AddBehaviour<engine::TileMapRenderer>();
    // x 0 to 16 covers 17 columns of cells (0 to 16, the last touching the edge), three rows, less the gap.
    EXPECT_EQ(Frame().world.size(), 17u * 3u - 1u);
    map.ClearTile({1, 1});
    EXPECT_EQ(Frame().world.size(), 17u * 3u - 2u) << "a cleared cell goes in the frame it was cleared";
    // A row emptied to its last tile draws nothing, and a tile put into it again is drawn at once.
    for (int x = 0; x < 100; ++x) {
        map.ClearTile({x, 2});
    }
    EXPECT_EQ(Frame().world.size(), 17u * 2u - 2u);
    map.SetTile({3, 2}, 2);
    EXPECT_EQ(Frame().world.size(), 17u * 2u - 1u) << "a tile put into an empty row is drawn";
    // The quads kept while the view covers the same cells follow the map when it moves or is recoloured.
    const engine::Vector2 before = Frame().world.front().corners[3];
    // The camera moves with it, so that the view covers the same cells of the map.
    o.SetPosition({0.25f, 0.0f});
    camera->SetPosition(camera->position() + engine::Vector3{0.25f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(Frame().world.front().corners[3].x, before.x + 0.25f);
    o.GetBehaviour<engine::TileMapRenderer>()->color = {1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(Frame().world.front().color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    camera->SetPosition({200.0f, 4.5f});
    EXPECT_EQ(Frame().world.size(), 0u);
    EXPECT_EQ(world.Get<engine::Renderer>().stats().drawn, 0);
}

TEST_F(DrawingTest, AMapAskedToRepeatItsFirstColumnShowsItInEveryColumnLeftOfItsStart) {
    engine::SceneObject& o = world.CreateObject("ground");
    auto& map = o.AddBehaviour<engine::TileMap>();
    // 40 x 3 cells from x = 0: the first column holds an end piece (3) on the top row over tiles 1 and 2,
    // the next columns the middle piece (4).
    std::vector<int> ids(40 * 3, 4);
    ids[0] = 1;
    ids[40] = 2;
    ids[80] = 3;
    map.SetTiles(MadeTileset(), {0, 0}, 40, 3, ids);
    auto& renderer = o.AddBehaviour<engine::TileMapRenderer>();
    // The view shows x -10 to 6: ten columns left of the map.
    camera->SetPosition({-2.0f, 4.5f});
    EXPECT_EQ(Frame().world.size(), 7u * 3u) << "left of its start a map draws nothing unless asked";

    renderer.repeatFirstColumn = true;
    renderer.repeatedAs = {{3, 4}};
    engine::OffscreenTarget target(1280, 720);
    target.Paint(Frame());
    EXPECT_EQ(Frame().world.size(), 17u * 3u);
    for (int column = -10; column < 0; ++column) {
        SCOPED_TRACE(column);
        const int x = (column + 10) * 80 + 40;
        EXPECT_TRUE(Near(target.PixelAt(x, 720 - 40), TileColor(1)));
        EXPECT_TRUE(Near(target.PixelAt(x, 720 - 120), TileColor(2)));
        EXPECT_TRUE(Near(target.PixelAt(x, 720 - 200), TileColor(4)))
            << "the end piece runs on as the middle";
    }
    // The map's own first column is drawn as it is.
    EXPECT_TRUE(Near(target.PixelAt(10 * 80 + 40, 720 - 200), TileColor(3)));

    // However far left the camera goes.
    camera->SetPosition({-500.0f, 4.5f});
    EXPECT_EQ(Frame().world.size(), 17u * 3u);
}

TEST_F(DrawingTest, WhileABannerStripIsKeptFreeTheViewAndTheCanvasAreDrawnWholeBesideIt) {
    engine::SceneObject& o = world.CreateObject("ground");
    std::vector<int> ids(16 * 9, 5);
    o.AddBehaviour<engine::TileMap>().SetTiles(MadeTileset(), {0, 0}, 16, 9, ids);
    o.AddBehaviour<engine::TileMapRenderer>();
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>();
    engine::SceneObject& corner = world.CreateObject("Corner", &canvas);
    corner.AddBehaviour<engine::UiRect>().Place({0.0f, 0.0f}, {0.0f, 0.0f}, {128.0f, 72.0f}, {0.0f, 0.0f});
    corner.AddBehaviour<engine::UiImage>(Color{1.0f, 1.0f, 1.0f, 0.0f});

    // A strip of 90 pixels along the bottom; the camera keeps clear of it: the view shrinks to 1120 x 630
    // between black bars of 80 pixels, and the canvas with it.
    engine::Renderer& renderer = world.Get<engine::Renderer>();
    renderer.SetBannerStrip(0.0f, 90.0f);
    camera->GetBehaviour<engine::Camera>()->clearOfBanner = true;
    engine::OffscreenTarget target(1280, 720);
    target.Paint(Frame());
    const engine::Bounds viewport = renderer.viewport();
    EXPECT_EQ(viewport.min(), (engine::Vector2{80.0f, 0.0f}));
    EXPECT_EQ(viewport.size(), (engine::Vector2{1120.0f, 630.0f}));
    engine::Vector2 at, size;
    ASSERT_TRUE(world.Get<engine::UiSystem>().ScreenRect(corner, at, size));
    EXPECT_EQ(at, (engine::Vector2{80.0f, 630.0f - 63.0f}));
    EXPECT_EQ(size, (engine::Vector2{112.0f, 63.0f}));
    // Taps land where it is drawn.
    EXPECT_EQ(world.Get<engine::UiSystem>().HitTest({85.0f, 625.0f}), &corner);
    EXPECT_EQ(world.Get<engine::UiSystem>().HitTest({40.0f, 700.0f}), nullptr);
    // The whole view, all 16 x 9 cells at 70 pixels a unit, and nothing of it in the bars or the strip.
    EXPECT_TRUE(Near(target.PixelAt(81, 1), TileColor(5)));
    EXPECT_TRUE(Near(target.PixelAt(1198, 628), TileColor(5)));
    for (const auto& [x, y] : {std::pair{40, 300}, std::pair{1240, 300}, std::pair{640, 680}}) {
        EXPECT_TRUE(Near(target.PixelAt(x, y), Color::Black())) << x << "," << y;
    }
    // The world the camera sees is the same.
    EXPECT_FLOAT_EQ(camera->GetBehaviour<engine::Camera>()->viewBounds().size().x, 16.0f);

    // A camera that does not ask for it draws over the whole screen, under the strip.
    camera->GetBehaviour<engine::Camera>()->clearOfBanner = false;
    target.Paint(Frame());
    EXPECT_EQ(renderer.viewport().size(), (engine::Vector2{1280.0f, 720.0f}));
    EXPECT_TRUE(Near(target.PixelAt(640, 680), TileColor(5)));
}

TEST_F(DrawingTest, TilesPaintTheirOwnPartOfThePictureAsOpaqueCopies) {
    engine::SceneObject& o = world.CreateObject("ground");
    std::vector<int> ids(16 * 9);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ids[i] = static_cast<int>(i % 8);
    }
    o.AddBehaviour<engine::TileMap>().SetTiles(MadeTileset(), {0, 0}, 16, 9, ids);
    o.AddBehaviour<engine::TileMapRenderer>();
    engine::OffscreenTarget target(1280, 720);
    const engine::Painter::Stats stats = target.Paint(Frame());
    EXPECT_EQ(stats.quads, 16 * 9);
    // On the software renderer each upright tile is a rectangle copy, and these opaque ones need no
    // blending.
    EXPECT_EQ(stats.copies, 16 * 9);
    EXPECT_EQ(stats.opaque, 16 * 9);
    // Cell (x, y) covers pixels x*80 .. x*80+79 across and, y growing upward, 720 - 80 (y+1) .. down.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{3, 0}, std::pair{5, 2}, std::pair{15, 8}}) {
        const int id = (y * 16 + x) % 8;
        EXPECT_TRUE(Near(target.PixelAt(x * 80 + 40, 720 - (y * 80 + 40)), TileColor(id)))
            << "cell " << x << "," << y;
    }
}

TEST_F(DrawingTest, SortingOrderStacksAndMirroringFlips) {
    auto box = [&](const char* name, engine::Vector3 at, Color color, int order) -> engine::SceneObject& {
        engine::SceneObject& o = world.CreateObject(name);
        o.SetPosition(at);
        // Pivot at the left edge: mirroring swings the box to the pivot's left.
        auto& r = o.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Plain({2, 2}, {0, 0}), color);
        r.sortingOrder = order;
        return o;
    };
    box("front", {4, 4}, {1, 0, 0, 1}, 5);
    box("back", {4, 4}, {0, 1, 0, 1}, 0); // enabled later, drawn first by its lower order
    engine::SceneObject& mirrored = box("mirrored", {12, 4}, {0, 0, 1, 1}, 0);
    mirrored.SetEulerAngles({0, 180, 0});
    engine::OffscreenTarget target(1280, 720);
    target.Paint(Frame());
    EXPECT_TRUE(Near(target.PixelAt(400, 720 - 400), {1, 0, 0, 1})) << "the higher order on top";
    EXPECT_TRUE(Near(target.PixelAt(12 * 80 - 40, 720 - 400), {0, 0, 1, 1})) << "mirrored: left of x 12";
    EXPECT_TRUE(Near(target.PixelAt(12 * 80 + 40, 720 - 400), {0, 0, 0, 1}));
}

TEST_F(DrawingTest, ASortingOrderChangedDuringPlayRestacksTheSprites) {
    auto box = [&](const char* name, Color color, int order) -> engine::SpriteRenderer& {
        engine::SceneObject& o = world.CreateObject(name);
        o.SetPosition({8, 4.5f});
        auto& r = o.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Plain({2, 2}), color);
        r.sortingOrder = order;
        return r;
    };
    engine::SpriteRenderer& red = box("red", {1, 0, 0, 1}, 1);
    box("green", {0, 1, 0, 1}, 2);
    engine::OffscreenTarget target(1280, 720);
    target.Paint(Frame());
    EXPECT_TRUE(Near(target.PixelAt(640, 360), {0, 1, 0, 1})) << "green on top";
    red.sortingOrder = 3;
    target.Paint(Frame());
    EXPECT_TRUE(Near(target.PixelAt(640, 360), {1, 0, 0, 1})) << "red raised above green";
}

TEST_F(DrawingTest, TextDrawsTurkishLettersWithAnOutline) {
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>();
    engine::SceneObject& label = world.CreateObject("Label", &canvas);
    label.AddBehaviour<engine::UiRect>().Stretch();
    auto& text = label.AddBehaviour<engine::UiText>("ÇĞİÖŞÜ çğıöşü", 120.0f);
    text.color = {1, 1, 0, 1};
    text.outline = true;
    text.outlineColor = {1, 0, 0, 1};
    text.outlineWidth = 6.0f;
    engine::OffscreenTarget target(1280, 720);
    const engine::Painter::Stats stats = target.Paint(Frame());
    EXPECT_EQ(stats.texts, 1);
    // The letters' box and the outline's box: the outline goes round the letters evenly.
    int yellow = 0, red = 0;
    int lettersLeft = 1280, lettersRight = 0, outlineLeft = 1280, outlineRight = 0;
    for (int y = 200; y < 520; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const Color c = target.PixelAt(x, y);
            if (Near(c, {1, 1, 0, 1})) {
                ++yellow;
                lettersLeft = std::min(lettersLeft, x);
                lettersRight = std::max(lettersRight, x);
            } else if (Near(c, {1, 0, 0, 1})) {
                ++red;
                outlineLeft = std::min(outlineLeft, x);
                outlineRight = std::max(outlineRight, x);
            }
        }
    }
    EXPECT_GT(yellow, 8000) << "the letters";
    EXPECT_GT(red, 4000) << "their outline";
    EXPECT_NEAR(lettersLeft - outlineLeft, 6, 1);
    EXPECT_NEAR(outlineRight - lettersRight, 6, 1);
    target.SavePng(test::ScratchDir() / "turkish_text.png");
}

} // namespace
