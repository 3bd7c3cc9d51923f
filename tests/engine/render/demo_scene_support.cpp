/*
 * Builds a fixed scene of sprites, tiles, particles and interface in a world, and sets up the
 * content it is drawn from. PrepareContent comes first: it writes the two animation controllers
 * that Build later loads by name, and points the content lookup at the folders that hold them and
 * the pictures. Build then creates the objects through the small helpers and leaves in Scene the
 * pointers a caller needs to steer or check the running demo.
 */
#include "engine/render/demo_scene.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/content.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/sprite_sheet.hpp"
#include "engine/render/tile_map_renderer.hpp"
#include "engine/tilemap/tile_map.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"

#include <cstdlib>
#include <fstream>

namespace demo {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vector2;

// Creates missing parent folders first, since a stream cannot open a file in a folder that does
// not exist. An existing file is replaced, and the temporary stream closes at the end of the
// statement, so the text is on disk when this returns.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

constexpr const char* kRunnerController = R"(<controller>
  <state name="Run"><frames sheet="runner" fps="12">run_0 run_1 run_2 run_3 run_4 run_5</frames></state>
</controller>
)";

// Build plays the state "Spin" by name, so the two must change together. Six frames at 10 a second
// make a turn of 0.6 s.
constexpr const char* kCoinController = R"(<controller>
  <state name="Spin"><frames sheet="items" fps="10">coin_0 coin_1 coin_2 coin_3 coin_4 coin_5</frames></state>
</controller>
)";

std::shared_ptr<engine::Tileset> SpringTiles() {
    auto t = std::make_shared<engine::Tileset>();
    t->name = "spring";
    // A picture that is not found leaves an empty path here; the tileset is still returned.
    t->imagePath = engine::Content::Find("art/tiles_spring.png").value_or(fs::path()).string();
    t->tileWidth = t->tileHeight = 64;
    t->columns = 8;
    t->tileCount = 24;
    // One entry per tile id, so the size must match tileCount: 8 columns by 3 rows.
    t->tiles.resize(24);
    return t;
}

// Ids of the spring tileset: 0 grass top, 1 earth, 6 slope up, 8 earth under it, 10-12 ledge (middle,
// left end, right end), 13 brick, 14 obstacle, 16 and up decorations.
std::vector<int> Level(int width, int height) {
    // -1 marks an empty cell. Cells lie row by row from the bottom: in a map 40 wide, cell (12, 2)
    // is index 2 * 40 + 12 = 92.
    std::vector<int> ids(static_cast<std::size_t>(width * height), -1);
    // Nothing checks the range: the fixed cells below reach x 18 and y 5, so the map must be at
    // least 19 wide and 6 high.
    auto set = [&](int x, int y, int id) { ids[static_cast<std::size_t>(y * width + x)] = id; };
    for (int x = 0; x < width; ++x) {
        // Grass lies in row 1 up to column 12 and in row 2 from column 13 on. Column 12 is then
        // overwritten with the slope that joins the two heights, which is why those calls follow
        // the loop.
        const bool high = x > 12;
        set(x, 0, 1);
        set(x, 1, high ? 1 : 0);
        if (high) {
            set(x, 2, 0);
        }
    }
    set(12, 1, 8);
    set(12, 2, 6);
    for (int x = 5; x <= 7; ++x) {
        set(x, 5, 13);
    }
    set(9, 5, 11);
    set(10, 5, 10);
    set(11, 5, 12);
    set(16, 3, 14);
    set(2, 2, 16);
    set(8, 2, 18);
    set(14, 3, 19);
    set(18, 3, 20);
    return ids;
}

// Returns the object so that the caller can add to it, as Build does with animators. A higher
// order is drawn on top.
engine::SceneObject& Sprite(engine::World& world, const char* name, engine::Vector3 at, engine::Sprite s,
                            int order) {
    engine::SceneObject& o = world.CreateObject(name);
    o.SetPosition(at);
    o.AddBehaviour<engine::SpriteRenderer>(s).sortingOrder = order;
    return o;
}

engine::UiRect& UiObject(engine::World& world, const char* name, engine::SceneObject& parent, Vector2 anchor,
                         Vector2 position, Vector2 size) {
    engine::SceneObject& o = world.CreateObject(name, &parent);
    auto& rect = o.AddBehaviour<engine::UiRect>();
    rect.Place(anchor, position, size);
    return rect;
}

} // namespace

std::vector<fs::path> PrepareContent(const fs::path& scratch) {
    std::vector<fs::path> roots{scratch};
    Write(scratch / "anim" / "demo_runner.anim.xml", kRunnerController);
    Write(scratch / "anim" / "demo_coin.anim.xml", kCoinController);
    const char* chosen = std::getenv("SEASONS_DEMO_CONTENT");
    // A variable that is set but empty counts as unset. The null test must stay first, because the
    // second test reads through the pointer.
    roots.push_back(chosen != nullptr && *chosen != '\0' ? fs::path(chosen)
                                                         : fs::path(SEASONS_SOURCE_DIR) / "content");
    engine::Content::SetRoots(roots);
    // Both caches are emptied after the roots change, so that nothing loaded under earlier roots
    // is used again.
    engine::SpriteSheet::ClearCache();
    engine::AnimatorController::ClearCache();
    return roots;
}

// Parents are created before their children, which need them as an argument. The click count is
// not reset, so building again with the same scene counts on.
void Build(engine::World& world, Scene& scene) {
    // The camera shows x 0 to 17.8 and y 0 to 10.
    scene.camera = &world.CreateObject("Main Camera");
    scene.camera->SetTag("MainCamera");
    scene.camera->SetPosition({8.89f, 5.0f, -10.0f});
    auto& camera = scene.camera->AddBehaviour<engine::Camera>();
    camera.backgroundColor = {0.55f, 0.80f, 0.95f, 1.0f};

    // The backdrop travels with the camera; 72 pixels per unit make its 1280 x 720 cover the view.
    engine::SceneObject& backdrop = world.CreateObject("Backdrop", scene.camera);
    // Cancels the camera's z of -10, which puts the backdrop at z 0 in the world.
    backdrop.SetLocalPosition({0.0f, 0.0f, 10.0f});
    backdrop.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Picture("bg_spring", 72.0f)).sortingOrder =
        -100;

    engine::SceneObject& ground = world.CreateObject("Ground");
    // The size is given twice and must agree, as Level lays out its ids by the same width.
    ground.AddBehaviour<engine::TileMap>().SetTiles(SpringTiles(), {0, 0}, 40, 10, Level(40, 10));
    ground.AddBehaviour<engine::TileMapRenderer>();

    scene.runner = &Sprite(world, "Runner", {4.0f, 2.0f}, engine::Sprite::Find("runner", "run_0"), 10);
    scene.runner->AddBehaviour<engine::Animator>(engine::AnimatorController::Load("demo_runner"));
    Sprite(world, "Walker", {10.5f, 2.0f}, engine::Sprite::Find("enemies", "walker_0"), 5);
    // One coin above each brick: x 5.5, 6.5 and 7.5 are the middles of columns 5 to 7.
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& coin = Sprite(world, "Coin", {5.5f + static_cast<float>(i), 7.0f},
                                           engine::Sprite::Find("items", "coin_0"), 5);
        auto& spin = coin.AddBehaviour<engine::Animator>(engine::AnimatorController::Load("demo_coin"));
        // Start offsets of 0, 1/3 and 2/3 keep the coins from turning in step.
        spin.Play("Spin", 0, static_cast<float>(i) / 3.0f);
    }

    // As a child of the runner, the emitter moves along with it.
    engine::SceneObject& dust = world.CreateObject("Dust", scene.runner);
    dust.SetLocalPosition({-0.3f, 0.05f});
    scene.dust = &dust.AddBehaviour<engine::ParticleEmitter>();
    scene.dust->rate = 40.0f;
    scene.dust->direction = 150.0f;
    scene.dust->spread = 50.0f;
    scene.dust->speed = {0.8f, 1.6f};
    scene.dust->gravity = 1.5f;
    scene.dust->lifetime = {0.4f, 0.8f};
    scene.dust->size = {0.12f, 0.22f};
    scene.dust->endSizeFactor = 0.3f;
    scene.dust->startColor = {0.85f, 0.75f, 0.55f, 0.9f};
    // The same colour as at the start with alpha 0, so the dust fades out without changing hue.
    scene.dust->endColor = {0.85f, 0.75f, 0.55f, 0.0f};
    // One above the runner's 10, so the dust is drawn over it.
    scene.dust->sortingOrder = 11;
    scene.dust->playOnEnable = true;
    scene.dust->Play();

    // The user interface.
    engine::SceneObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddBehaviour<engine::Canvas>();

    // Offsets run inward from the anchor: negative y from the top edge, positive from the bottom,
    // negative x from the right.
    engine::UiRect& coins = UiObject(world, "CoinIcon", canvasObject, {0, 1}, {60, -50}, {56, 56});
    coins.sceneObject()
        .AddBehaviour<engine::UiImage>(engine::Sprite::Find("items", "coin_0"))
        .preserveAspect = true;
    engine::UiRect& count = UiObject(world, "CoinText", canvasObject, {0, 1}, {160, -50}, {120, 56});
    auto& countText = count.sceneObject().AddBehaviour<engine::UiText>("x12", 40.0f);
    countText.bold = true;
    countText.alignment = engine::TextAlignment::MiddleLeft;
    countText.outline = true;

    engine::UiRect& panel = UiObject(world, "Panel", canvasObject, {0.5f, 1.0f}, {0, -110}, {900, 130});
    panel.sceneObject().AddBehaviour<engine::UiImage>(Color{0.0f, 0.0f, 0.0f, 0.35f});
    engine::UiRect& label = UiObject(world, "Label", panel.sceneObject(), {0.5f, 0.5f}, {0, 0}, {860, 120});
    scene.label = &label.sceneObject().AddBehaviour<engine::UiText>(
        "Çiçek açmadan ışığa koş! İleri, güçlü öğrenci.", 44.0f);
    scene.label->outline = true;
    scene.label->outlineColor = {0.1f, 0.2f, 0.35f, 1.0f};

    engine::UiRect& play = UiObject(world, "Play", canvasObject, {0.5f, 0.0f}, {0, 110}, {320, 110});
    play.sceneObject().AddBehaviour<engine::UiImage>(engine::Sprite::Find("ui", "button_wide"));
    scene.play = &play.sceneObject().AddBehaviour<engine::UiButton>();
    // Captures the caller's Scene by reference, so clicks show up there and not in any copy made
    // of it.
    scene.play->onClick.AddListener([&scene] { ++scene.clicks; });
    engine::UiRect& playText = UiObject(world, "Text", play.sceneObject(), {0.5f, 0.5f}, {0, 4}, {300, 90});
    auto& playLabel = playText.sceneObject().AddBehaviour<engine::UiText>("OYNA", 48.0f);
    playLabel.bold = true;
    playLabel.color = {0.16f, 0.27f, 0.45f, 1.0f};
    // The text covers most of the button, 300 x 90 of 320 x 110; taking no pointer hits, it leaves
    // them to the button beneath.
    playLabel.raycastTarget = false;

    engine::UiRect& pause = UiObject(world, "Pause", canvasObject, {1, 1}, {-70, -60}, {90, 90});
    pause.sceneObject().AddBehaviour<engine::UiImage>(engine::Sprite::Find("ui", "button_round"));
    pause.sceneObject().AddBehaviour<engine::UiButton>();
    engine::UiRect& icon = UiObject(world, "Icon", pause.sceneObject(), {0.5f, 0.5f}, {0, 0}, {50, 50});
    icon.sceneObject()
        .AddBehaviour<engine::UiImage>(engine::Sprite::Find("ui", "icon_pause"))
        .preserveAspect = true;
}

} // namespace demo
