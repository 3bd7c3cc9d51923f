// Drawing a full-screen level frame: building the draw list (the draw phase, also run headless) and
// painting it with SDL's software renderer at 1280 x 720, with the number of draw calls per frame.
//
// The level: a 230 x 12 tile map like the game's (ground, raised steps, slopes, ledges, bricks,
// decorations), a backdrop, the runner, coins and enemies in view, a dust emitter and the heads-up
// display with three labels, drawn with the shipped art in content/art.

#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/offscreen_target.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/sprite_sheet.hpp"
#include "engine/render/tile_map_renderer.hpp"
#include "engine/tilemap/tile_map.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Color;

// The game's level layout: one tile = one unit, the ground two to four rows deep.
std::vector<int> LevelTiles(int width, int height) {
    // Cells are stored row by row from y = 0, the bottom of the ground, and -1 marks those that no
    // rule below fills.
    std::vector<int> ids(static_cast<std::size_t>(width * height), -1);
    auto set = [&](int x, int y, int id) {
        // Ledges and bricks reach past their starting column. Without this check, a piece
        // overrunning the right edge would wrap into the next row, or write past the end of the
        // vector in the last one.
        if (x >= 0 && x < width && y >= 0 && y < height) {
            ids[static_cast<std::size_t>(y * width + x)] = id;
        }
    };
    for (int x = 0; x < width; ++x) {
        // The surface row is 1 for x = 0 to 19, 2 for 20 to 39, 3 for 40 to 59, then 1 again. Tile
        // 1 fills the rows below it and tile 0 caps it, so x = 45 has fill at y = 0 to 2 and its
        // surface at y = 3.
        const int top = 1 + (x / 20) % 3; // steps up and down every 20 cells
        for (int y = 0; y < top; ++y) {
            set(x, y, 1);
        }
        set(x, top, 0);
        if (x % 7 == 3) {
            set(x, top + 1, 16 + x % 7); // a decoration
        }
        if (x % 13 == 5) {
            set(x, 6, 13); // a brick
            set(x + 1, 6, 13);
        }
        if (x % 17 == 9) {
            set(x, 8, 11); // a ledge
            set(x + 1, 8, 10);
            set(x + 2, 8, 12);
        }
    }
    return ids;
}

// Fills an empty world with the whole scene and runs it for half a second, all before the callers'
// timed loops. Everything that should be seen is placed around the camera at x = 100: the runner
// at 96, coins from 92 to 103, enemies at 99, 102 and 105.
void BuildLevelFrame(engine::World& world) {
    // The content root has to be set before the sprite and tileset lookups below, which depend on
    // it.
    engine::Content::SetRoots({fs::path(SEASONS_SOURCE_DIR) / "content"});
    engine::SpriteSheet::ClearCache();

    engine::SceneObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.SetPosition({100.0f, 5.0f, -10.0f});
    camera.AddBehaviour<engine::Camera>();
    // As a child of the camera the backdrop moves with it, and its order of -100 keeps it behind
    // the runner's 10.
    engine::SceneObject& backdrop = world.CreateObject("Backdrop", &camera);
    backdrop.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Picture("bg_spring", 72.0f)).sortingOrder =
        -100;

    auto tileset = std::make_shared<engine::Tileset>();
    // If the picture is not found, the path becomes empty instead of value access throwing.
    tileset->imagePath = engine::Content::Find("art/tiles_spring.png").value_or(fs::path()).string();
    tileset->columns = 8;
    tileset->tileCount = 24;
    // The layout uses tile ids up to 19, so the 24 entries cover each one; 8 columns make three
    // rows in the picture.
    tileset->tiles.resize(24);
    engine::SceneObject& ground = world.CreateObject("Ground");
    ground.AddBehaviour<engine::TileMap>().SetTiles(tileset, {0, 0}, 230, 12, LevelTiles(230, 12));
    ground.AddBehaviour<engine::TileMapRenderer>();

    engine::SceneObject& runner = world.CreateObject("Runner");
    runner.SetPosition({96.0f, 3.0f});
    runner.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Find("runner", "run_0")).sortingOrder = 10;
    auto& dust = world.CreateObject("Dust", &runner).AddBehaviour<engine::ParticleEmitter>();
    // At 60 particles a second, the 30 setup steps emit about 30, half the cap. Later steps can
    // add more, so the draw list may still grow during the first timed frames of the build
    // benchmark.
    dust.rate = 60.0f;
    dust.maxParticles = 60;
    dust.Play();
    for (int i = 0; i < 12; ++i) {
        engine::SceneObject& coin = world.CreateObject("Coin");
        coin.SetPosition({92.0f + static_cast<float>(i), 7.5f});
        coin.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Find("items", "coin_0"));
    }
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& enemy = world.CreateObject("Enemy");
        enemy.SetPosition({99.0f + 3.0f * static_cast<float>(i), 4.0f});
        enemy.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Find("enemies", "walker_0"));
    }

    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>();
    // Anchors are fractions of the canvas with y going up: {0, 1} is the top left corner and {0.5,
    // 0} the middle of the bottom edge. Hence the offsets are negative at the top and positive at
    // the bottom. The object is returned so that the caller can add its text or image.
    auto element = [&](const char* name, engine::Vector2 anchor, engine::Vector2 at,
                       engine::Vector2 size) -> engine::SceneObject& {
        engine::SceneObject& o = world.CreateObject(name, &canvas);
        o.AddBehaviour<engine::UiRect>().Place(anchor, at, size);
        return o;
    };
    element("Health", {0, 1}, {80, -50}, {120, 60}).AddBehaviour<engine::UiText>("x2", 40.0f).outline = true;
    element("Coins", {0, 1}, {260, -50}, {120, 60}).AddBehaviour<engine::UiText>("17", 40.0f).outline = true;
    element("StarBack", {0.5f, 1}, {0, -50}, {512, 40}).AddBehaviour<engine::UiImage>(Color{0, 0, 0, 0.4f});
    element("StarBar", {0.5f, 1}, {-100, -50}, {300, 30})
        .AddBehaviour<engine::UiImage>(Color{1, 0.8f, 0.2f, 1});
    element("Pause", {1, 1}, {-70, -60}, {90, 90}).AddBehaviour<engine::UiImage>(Color{1, 1, 1, 0.9f});
    element("Level", {0.5f, 0}, {0, 40}, {400, 50}).AddBehaviour<engine::UiText>("Bölüm 1-1", 32.0f);

    for (int i = 0; i < 30; ++i) {
        world.Step(1.0f / 60.0f);
    }
}

void BM_BuildLevelDrawList(benchmark::State& state) {
    engine::World world;
    BuildLevelFrame(world);
    for (auto _ : state) {
        // The step covers the whole frame, behaviours and particles included, and not the building
        // of the draw list alone.
        world.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(world.Get<engine::Renderer>().drawList().world.data());
    }
    // Read after the loop, so the counters describe the last frame stepped and not an average.
    const auto& stats = world.Get<engine::Renderer>().stats();
    state.counters["world_items"] = stats.worldItems;
    state.counters["screen_items"] = stats.screenItems;
}
BENCHMARK(BM_BuildLevelDrawList)->Unit(benchmark::kMicrosecond);

void BM_PaintLevelFrameSoftware(benchmark::State& state) {
    engine::World world;
    BuildLevelFrame(world);
    engine::OffscreenTarget target(1280, 720);
    // This first paint is left untimed because it also creates the textures, which later paints
    // can reuse.
    engine::Painter::Stats stats = target.Paint(world.Get<engine::Renderer>().drawList()); // textures made
    for (auto _ : state) {
        // The world is not stepped here, so every pass paints the same draw list and the time
        // holds no simulation work.
        stats = target.Paint(world.Get<engine::Renderer>().drawList());
    }
    // These come from the last paint; since the list does not change, they stand for any timed
    // pass.
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
    state.counters["texts"] = stats.texts;
}
BENCHMARK(BM_PaintLevelFrameSoftware)->Unit(benchmark::kMillisecond);

} // namespace
