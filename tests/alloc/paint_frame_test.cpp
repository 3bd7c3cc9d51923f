// Painting a steady frame on SDL's software renderer makes no heap allocation of ours: the rectangle
// copies, opacity answers and batches are made while the frames warm up and kept after that, while the
// camera keeps sweeping over tiles, sprites and a label.

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/offscreen_target.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/tile_map_renderer.hpp"
#include "engine/tilemap/tile_map.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"

#include "scratch.hpp"
#include <gtest/gtest.h>

#include <cmath>

long AllocationCount();

namespace {

class Sweeper : public engine::BehaviourOf<Sweeper> {
public:
    void Update() override {
        const float t = static_cast<float>(time().time);
        sceneObject().SetPosition({20.0f + 15.0f * std::sin(t), 5.0f + 0.5f * std::sin(3.0f * t), -10.0f});
    }
};

TEST(PaintFrameTest, MakesNoHeapAllocation) {
    // An 8 x 2 atlas of 16-pixel tiles, half of them with see-through corners.
    const auto file = test::ScratchDir() / "tiles.png";
    {
        engine::OffscreenTarget pic(128, 32);
        pic.Clear({0.3f, 0.6f, 0.2f, 1.0f});
        for (int id = 8; id < 16; ++id) {
            pic.Fill({(id % 8) * 16, 16, 4, 4}, engine::Color::Clear());
        }
        ASSERT_TRUE(pic.SavePng(file));
    }
    engine::World world;
    engine::SceneObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddBehaviour<engine::Camera>();
    camera.AddBehaviour<Sweeper>();

    auto tileset = std::make_shared<engine::Tileset>();
    tileset->imagePath = file.string();
    tileset->tileWidth = tileset->tileHeight = 16;
    tileset->columns = 8;
    tileset->tileCount = 16;
    tileset->tiles.resize(16);
    std::vector<int> ids(60 * 4);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ids[i] = static_cast<int>(i % 16);
    }
    engine::SceneObject& ground = world.CreateObject("Ground");
    ground.AddBehaviour<engine::TileMap>().SetTiles(tileset, {0, 0}, 60, 4, ids);
    ground.AddBehaviour<engine::TileMapRenderer>();

    engine::Sprite coin;
    coin.image = engine::ImageStore::Intern(file);
    coin.rect = {16, 16, 16, 16};
    coin.pixelsPerUnit = 20.0f;
    for (int i = 0; i < 30; ++i) {
        engine::SceneObject& o = world.CreateObject("coin");
        o.SetPosition({static_cast<float>(i) * 1.5f, 6.0f});
        if (i % 3 == 0) {
            o.SetEulerAngles({0, 180, 0}); // mirrored: drawn as geometry
        }
        o.AddBehaviour<engine::SpriteRenderer>(coin, engine::Color{1, 1, 1, i % 2 == 0 ? 1.0f : 0.5f});
    }
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>();
    engine::SceneObject& label = world.CreateObject("Label", &canvas);
    label.AddBehaviour<engine::UiRect>().Place({0.5f, 1.0f}, {0, -40}, {300, 60});
    label.AddBehaviour<engine::UiText>("1-1", 32.0f).outline = true;

    engine::OffscreenTarget target(640, 360);
    engine::Painter::Stats stats;
    auto frame = [&] {
        world.Step(1.0f / 60.0f);
        stats = target.Paint(world.Get<engine::Renderer>().drawList());
    };
    for (int i = 0; i < 400; ++i) { // warm up: a full sweep there and back makes every copy
        frame();
    }
    const long before = AllocationCount();
    for (int i = 0; i < 400; ++i) {
        frame();
    }
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_GT(stats.copies, 20) << "the frames were painted with rectangle copies";
    EXPECT_EQ(stats.texts, 1);
}

} // namespace
