// The became-visible and became-invisible hooks as the camera moves, objects come and go, and renderers
// are switched off and on.

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Notes every visibility hook its object receives.
class Watcher : public engine::BehaviourOf<Watcher> {
public:
    std::vector<std::string>* journal = nullptr;
    void OnBecameVisible() override { journal->push_back(sceneObject().name() + " visible"); }
    void OnBecameInvisible() override { journal->push_back(sceneObject().name() + " invisible"); }
};

class VisibilityTest : public ::testing::Test {
protected:
    VisibilityTest() {
        camera = &world.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddBehaviour<engine::Camera>().orthographicSize = 5.0f; // view: x within 8.89, y within 5
    }
    // A 1 x 1 box at `x`, watched.
    engine::SceneObject& Box(const char* name, float x) {
        engine::SceneObject& o = world.CreateObject(name);
        o.SetPosition({x, 0.0f});
        o.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Plain({1.0f, 1.0f}));
        o.AddBehaviour<Watcher>().journal = &journal;
        return o;
    }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    engine::World world;
    engine::SceneObject* camera = nullptr;
    std::vector<std::string> journal;
};

TEST_F(VisibilityTest, ObjectsEnterAndLeaveAsTheCameraMoves) {
    Box("near", 3.0f);
    Box("far", 20.0f);
    world.Step(kDt);
    // Everything starts unseen, so what is in view on the first frame becomes visible then.
    EXPECT_EQ(Take(), (std::vector<std::string>{"near visible"}));
    world.Step(kDt);
    EXPECT_TRUE(Take().empty()) << "no hook while nothing changes";

    // x 12 shows 3.1 to 20.9: both in view.
    camera->SetPosition({12.0f, 0.0f});
    world.Step(kDt);
    EXPECT_EQ(Take(), (std::vector<std::string>{"far visible"}));

    // x 30 shows 21.1 to 38.9: the far box's right edge is at 20.5, out of view.
    camera->SetPosition({30.0f, 0.0f});
    world.Step(kDt);
    EXPECT_EQ(Take(), (std::vector<std::string>{"near invisible", "far invisible"}));
}

TEST_F(VisibilityTest, ViewEdgeCountsByTheRendererBounds) {
    struct Case {
        float x;
        bool visible;
    };
    // The view's right edge is at 16/9 x 5 = 8.889; a unit box reaches 0.5 either side of its centre.
    for (const Case c : {Case{9.3f, true}, Case{9.5f, false}, Case{-9.3f, true}, Case{-9.5f, false}}) {
        engine::SceneObject& o = Box("box", c.x);
        world.Step(kDt);
        EXPECT_EQ(o.GetBehaviour<engine::SpriteRenderer>()->isVisible(), c.visible) << "x = " << c.x;
        world.Destroy(o);
        world.Step(kDt);
        Take();
    }
}

TEST_F(VisibilityTest, DisabledRendererForgetsAndIsSeenAnewWhenEnabled) {
    engine::SceneObject& o = Box("box", 0.0f);
    world.Step(kDt);
    Take();
    o.SetActive(false);
    world.Step(kDt);
    EXPECT_TRUE(Take().empty()) << "switching off raises no hook";
    o.SetActive(true);
    world.Step(kDt);
    EXPECT_EQ(Take(), (std::vector<std::string>{"box visible"}));

    o.GetBehaviour<engine::SpriteRenderer>()->SetEnabled(false);
    o.GetBehaviour<engine::SpriteRenderer>()->SetEnabled(true);
    world.Step(kDt);
    EXPECT_EQ(Take(), (std::vector<std::string>{"box visible"}));
}

TEST_F(VisibilityTest, AnyCameraCountsAndHeadlessNeedsNoWindow) {
    engine::SceneObject& o = Box("box", 50.0f);
    engine::SceneObject& second = world.CreateObject("Second Camera");
    second.SetPosition({48.0f, 0.0f});
    second.AddBehaviour<engine::Camera>();
    world.Step(kDt);
    EXPECT_EQ(Take(), (std::vector<std::string>{"box visible"}));
    EXPECT_EQ(engine::Camera::main(world), camera->GetBehaviour<engine::Camera>())
        << "the tagged camera is main";
    // Only the main camera draws: the box is visible but not in the draw list.
    EXPECT_EQ(world.Get<engine::Renderer>().stats().drawn, 0);
    second.SetActive(false);
    world.Step(kDt);
    EXPECT_EQ(Take(), (std::vector<std::string>{"box invisible"}));
    (void)o;
}

TEST_F(VisibilityTest, MirroredAndRotatedSpritesKeepTheirBounds) {
    engine::SceneObject& o = world.CreateObject("runner");
    auto& r = o.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Plain({1.0f, 2.0f}, {0.0f, 0.0f}));
    o.SetPosition({2.0f, 1.0f});
    EXPECT_FLOAT_EQ(r.bounds().min().x, 2.0f);
    EXPECT_FLOAT_EQ(r.bounds().max().y, 3.0f);
    o.SetEulerAngles({0.0f, 180.0f, 0.0f}); // mirrored: the sprite now extends to the left of its pivot
    EXPECT_FLOAT_EQ(r.bounds().min().x, 1.0f);
    EXPECT_FLOAT_EQ(r.bounds().max().x, 2.0f);
    o.SetEulerAngles({0.0f, 0.0f, 90.0f}); // a quarter turn: 2 wide, 1 high
    EXPECT_NEAR(r.bounds().size().x, 2.0f, 1e-5f);
    EXPECT_NEAR(r.bounds().size().y, 1.0f, 1e-5f);
}

} // namespace

// Sends its object far away the moment it is seen.
class Shy : public engine::BehaviourOf<Shy> {
public:
    void OnBecameVisible() override { sceneObject().SetPosition({100.0f, 0.0f}); }
};

// Changes its sprite once it is seen, to one drawn far to the right of the object: the object stays
// where it is, only the picture moves.
class Changer : public engine::BehaviourOf<Changer> {
public:
    void OnBecameVisible() override {
        sceneObject().GetBehaviour<engine::SpriteRenderer>()->sprite =
            engine::Sprite::Plain({1.0f, 1.0f}, {-40.0f, 0.5f});
    }
};

TEST_F(VisibilityTest, TheDrawPhaseSeesWhatTheHooksChanged) {
    engine::SceneObject& shy = Box("shy", 3.0f);
    shy.AddBehaviour<Shy>();
    world.Step(kDt);
    EXPECT_EQ(Take(), (std::vector<std::string>{"shy visible"}));
    EXPECT_EQ(world.Get<engine::Renderer>().stats().drawn, 0) << "gone before the frame was drawn";

    // Out of view to the right (from 19.5 on), then a sprite that grows leftwards into it.
    engine::SceneObject& wide = world.CreateObject("wide");
    wide.SetPosition({25.0f, 0.0f});
    wide.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Plain({1.0f, 1.0f}));
    world.Step(kDt);
    EXPECT_EQ(Take(), (std::vector<std::string>{"shy invisible"})) << "seen gone a frame later";
    EXPECT_EQ(world.Get<engine::Renderer>().stats().drawn, 0);
    wide.GetBehaviour<engine::SpriteRenderer>()->sprite = engine::Sprite::Plain({40.0f, 1.0f});
    world.Step(kDt);
    EXPECT_EQ(world.Get<engine::Renderer>().stats().drawn, 1) << "a bigger sprite in the same place";

    engine::SceneObject& changer = Box("changer", -30.0f);
    changer.AddBehaviour<Changer>();
    camera->SetPosition({-30.0f, 0.0f});
    world.Step(kDt);
    EXPECT_EQ(Take(), (std::vector<std::string>{"changer visible"}));
    EXPECT_EQ(world.Get<engine::Renderer>().stats().drawn, 0) << "its new picture lies out of view";
}
