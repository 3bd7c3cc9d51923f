// A steady frame of drawing makes no heap allocation: visibility changes, draw lists, animators switching
// state and firing events, particles, and the user interface taking taps.

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/tile_map_renderer.hpp"
#include "engine/tilemap/tile_map.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"

#include <gtest/gtest.h>

// Builds a busy scene, steps it through a warm-up, then compares the allocation counter before and
// after 600 more frames. Forty animated sprites jump together while a moving camera sweeps past
// them and a tile map, dust is emitted and a button is tapped every 20 frames. The closing checks
// on clicks and steps prove that the taps and animation events really took place, so a scene that
// did nothing could not pass.
long AllocationCount();

namespace {

constexpr const char* kController = R"(<controller>
  <state name="Run" length="0.4"><curve property="position.y">0:0 0.2:0.1 0.4:0</curve>
    <event time="0.1" function="Step"/></state>
  <state name="Jump" loop="false" length="0.3"><curve property="scale">0:1,1 0.3:1.2,0.8</curve></state>
  <transition from="*" to="Jump" trigger="jump"/>
  <transition from="Jump" to="Run" exitTime="1"/>
</controller>)";

// Jumps every half second, as the runner does.
class Jumper : public engine::BehaviourOf<Jumper> {
public:
    engine::Animator* animator = nullptr;
    int steps = 0;
    void Start() override {
        animator = sceneObject().GetBehaviour<engine::Animator>();
        animator->AddEventHandler("Step", [this] { ++steps; });
    }
    void Update() override {
        if (time().frameCount % 30 == 0) {
            animator->ResetTrigger("jump");
            animator->SetTrigger("jump");
        }
    }
};

// Sweeps the camera to and fro, so objects keep entering and leaving the view.
class Sweeper : public engine::BehaviourOf<Sweeper> {
public:
    void Update() override {
        const float t = static_cast<float>(time().time);
        // The camera's x runs between 5 and 35 and back in about 6.3 s, so the 10 s of measured
        // frames hold more than one full sweep.
        sceneObject().SetPosition({20.0f + 15.0f * std::sin(t), 5.0f, -10.0f});
    }
};

TEST(DrawFrameTest, MakesNoHeapAllocation) {
    engine::World world;
    std::string error;
    auto controller = std::make_shared<const engine::AnimatorController>(
        *engine::AnimatorController::Parse(kController, "test", error));

    engine::SceneObject& camera = world.CreateObject("Main Camera");
    camera.AddBehaviour<engine::Camera>();
    camera.AddBehaviour<Sweeper>();

    auto tileset = std::make_shared<engine::Tileset>();
    tileset->columns = 8;
    engine::SceneObject& ground = world.CreateObject("Ground");
    // The id list must hold one entry per cell: 60 columns by 4 rows make 240.
    ground.AddBehaviour<engine::TileMap>().SetTiles(tileset, {0, 0}, 60, 4, std::vector<int>(240, 1));
    ground.AddBehaviour<engine::TileMapRenderer>();

    for (int i = 0; i < 40; ++i) {
        engine::SceneObject& o = world.CreateObject("thing");
        o.SetPosition({static_cast<float>(i), 5.0f});
        o.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Plain({0.8f, 0.8f}));
        o.AddBehaviour<engine::Animator>(controller);
        o.AddBehaviour<Jumper>();
    }
    auto& dust = world.CreateObject("Dust").AddBehaviour<engine::ParticleEmitter>();
    dust.rate = 50.0f;
    dust.Play();

    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>();
    engine::SceneObject& play = world.CreateObject("Play", &canvas);
    // The taps at 640, 360 have to land on this button; moving or shrinking it would show up in
    // the click count.
    play.AddBehaviour<engine::UiRect>().Place({0.5f, 0.5f}, {0, 0}, {200, 80});
    play.AddBehaviour<engine::UiImage>();
    int clicks = 0;
    play.AddBehaviour<engine::UiButton>().onClick.AddListener([&] { ++clicks; });
    engine::SceneObject& label = world.CreateObject("Label", &play);
    label.AddBehaviour<engine::UiRect>().Stretch();
    label.AddBehaviour<engine::UiText>("Oyna");

    engine::Input& input = world.Get<engine::Input>();
    auto frame = [&](int i) {
        // A tap spans two frames, pressed on frames 0, 20, 40 and so on and released on the next
        // one.
        if (i % 20 == 0) {
            input.QueuePress({640, 360});
        } else if (i % 20 == 1) {
            input.QueueRelease({640, 360});
        }
        world.Step(1.0f / 60.0f);
    };
    // Whatever grows once must do so here, before the counter is read.
    for (int i = 0; i < 240; ++i) { // warm up: starts, first states, buffers at their sizes
        frame(i);
    }
    const long before = AllocationCount();
    for (int i = 0; i < 600; ++i) {
        frame(i);
    }
    EXPECT_EQ(AllocationCount() - before, 0);
    // One click per 20 frames: 12 from the 240 warm-up frames and 30 from the 600 measured ones.
    EXPECT_EQ(clicks, 42);
    // The 840 frames last 14 s, or 28 jump periods, so this is a loose floor and not an exact
    // count.
    EXPECT_GT(world.FindObjectOfType<Jumper>()->steps, 5);
}

} // namespace
