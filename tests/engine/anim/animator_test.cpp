// Animation controllers: trigger-driven transitions, play by name, the current state, exit times, curves
// and animation events at their time.

#include "engine/anim/animator.hpp"
#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/sprite_sheet.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;

constexpr const char* kRunner = R"(<controller>
  <state name="Idle"><curve property="position.x">0:0 1:2</curve></state>
  <state name="Run" length="0.5">
    <event time="0" function="OnFootStepRight"/>
    <event time="0.25" function="OnFootStepLeft"/>
  </state>
  <state name="Jump" loop="false" length="0.3"/>
  <state name="Land" loop="false" length="0.2"><curve property="color">0:1,1,1,1 0.2:1,0,0,0.5</curve></state>
  <transition from="*" to="Jump" trigger="jump"/>
  <transition from="Idle" to="Run" trigger="run"/>
  <transition from="Land" to="Run" trigger="run"/>
  <transition from="Jump" to="Land" exitTime="1"/>
</controller>)";

std::shared_ptr<const engine::AnimatorController> Controller(const char* text) {
    std::string error;
    auto c = engine::AnimatorController::Parse(text, "test.anim.xml", error);
    EXPECT_TRUE(c) << error;
    return c ? std::make_shared<const engine::AnimatorController>(std::move(*c)) : nullptr;
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest()
        : animator(&world.CreateObject("runner").AddBehaviour<engine::Animator>(Controller(kRunner))) {}
    engine::World world;
    engine::Animator* animator;
};

TEST_F(AnimatorTest, TriggersDriveTransitionsAndAreConsumed) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetTrigger("run");
    EXPECT_EQ(animator->currentStateName(), "Idle") << "the transition waits for the animator's frame";
    world.Step(kDt);
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_FALSE(animator->GetTrigger("run")) << "consumed by the transition";

    // "run" leads nowhere from Run: the trigger stays set until a state that uses it.
    animator->SetTrigger("run");
    world.Step(kDt);
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_TRUE(animator->GetTrigger("run"));

    // From any state.
    animator->SetTrigger("jump");
    world.Step(kDt);
    EXPECT_EQ(animator->currentStateName(), "Jump");
}

TEST_F(AnimatorTest, ResetTriggerCancelsAndUnknownTriggersAreIgnored) {
    animator->SetTrigger("run");
    animator->ResetTrigger("run");
    animator->SetTrigger("specialJump"); // not in this controller
    world.Step(kDt);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeLeadsOnWhenTheClipEnds) {
    animator->SetTrigger("jump");
    int frames = 0;
    while (!animator->IsInState("Land") && frames < 100) {
        world.Step(kDt);
        ++frames;
    }
    // Jump is entered at the start of frame 1's animation step, so its 0.3 s clip ends in frame 18.
    EXPECT_EQ(frames, 18);
    // Land's colour curve reaches its end and holds.
    for (int i = 0; i < 30; ++i) {
        world.Step(kDt);
    }
    EXPECT_EQ(animator->currentStateName(), "Land");
    EXPECT_NEAR(animator->normalizedTime(), 1.0f, 1e-6f);
}

TEST_F(AnimatorTest, PlayByNameOrHashSwitchesAtOnce) {
    animator->Play("Jump");
    EXPECT_EQ(animator->currentStateName(), "Jump");
    EXPECT_EQ(animator->currentStateHash(), engine::Animator::StringToHash("Jump"));
    animator->Play(engine::Animator::StringToHash("Run"), 0, 0.5f);
    EXPECT_EQ(animator->currentStateName(), "Run");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);

    engine::Log::SetEcho(false);
    engine::Log::ClearRecent();
    animator->Play("Flying");
    EXPECT_EQ(animator->currentStateName(), "Run") << "an unknown state changes nothing";
    ASSERT_FALSE(engine::Log::Recent().empty());
    EXPECT_NE(engine::Log::Recent().back().text.find("Flying"), std::string::npos);
    engine::Log::SetEcho(true);
}

TEST_F(AnimatorTest, CurvesMoveTheObjectAndSpeedScalesTime) {
    animator->Advance(0.5f);
    EXPECT_FLOAT_EQ(animator->sceneObject().localPosition().x, 1.0f);
    animator->speed = 0.0f;
    animator->Advance(0.5f);
    EXPECT_FLOAT_EQ(animator->sceneObject().localPosition().x, 1.0f) << "speed 0 freezes the pose";
    animator->speed = 2.0f;
    animator->Advance(0.2f);
    EXPECT_FLOAT_EQ(animator->sceneObject().localPosition().x, 1.8f);
    animator->Advance(0.1f); // past the end of the looping clip: the second lap has begun
    EXPECT_NEAR(animator->sceneObject().localPosition().x, 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, AnimationEventsCallTheirHandlersAtTheirTime) {
    std::vector<std::string> steps;
    std::vector<std::uint64_t> frames;
    animator->AddEventHandler("OnFootStepLeft", [&] {
        steps.push_back("left");
        frames.push_back(world.time().frameCount);
    });
    animator->AddEventHandler("OnFootStepRight", [&] {
        steps.push_back("right");
        frames.push_back(world.time().frameCount);
    });
    animator->Play("Run");
    for (int i = 0; i < 60; ++i) {
        world.Step(kDt);
    }
    // A 0.5 s loop over one second: right at 0 and 0.5 and 1.0 (the third lap starts in frame 60), left at
    // 0.25 and 0.75.
    EXPECT_EQ(steps, (std::vector<std::string>{"right", "left", "right", "left", "right"}));
    // The clip time reaches 0.25 at the end of frame 15 (15 x 1/60).
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0], 1u);
    EXPECT_NEAR(static_cast<double>(frames[1]), 15.0, 1.0);
}

TEST_F(AnimatorTest, CopiesPlayFromTheDefaultStateWithoutTheHandlers) {
    int calls = 0;
    animator->AddEventHandler("OnFootStepRight", [&] { ++calls; });
    engine::ObjectTemplate t = world.CreateTemplate("runner template");
    t.root()->AddBehaviour<engine::Animator>(Controller(kRunner));
    engine::SceneObject& copy = world.Instantiate(t);
    auto* a = copy.GetBehaviour<engine::Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->Play("Run");
    world.Step(kDt);
    EXPECT_EQ(calls, 0);
}

TEST(AnimatorTargetsTest, FramesAndCurvesReachSpritesChildrenAndUserInterface) {
    engine::Content::SetRoots({SEASONS_FIXTURES_DIR});
    engine::SpriteSheet::ClearCache();
    auto controller = Controller(R"(<controller>
      <state name="Blink" length="1">
        <frames sheet="blocks" fps="2">red green blue</frames>
        <frames sheet="blocks" fps="1" path="Icon">blue green</frames>
        <curve property="position" path="Icon">0:0,0 1:100,-50</curve>
        <curve property="alpha" path="Icon">0:1 1:0</curve>
        <curve property="color">0:1,1,1,1 1:0,0,0,1</curve>
        <curve property="rotation">0:0 1:90</curve>
      </state>
    </controller>)");
    engine::World world;
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>();
    engine::SceneObject& star = world.CreateObject("Star", &canvas);
    auto& sprite = star.AddBehaviour<engine::SpriteRenderer>();
    engine::SceneObject& icon = world.CreateObject("Icon", &star);
    auto& rect = icon.AddBehaviour<engine::UiRect>();
    auto& image = icon.AddBehaviour<engine::UiImage>();
    star.AddBehaviour<engine::Animator>(controller).Advance(0.5f);

    EXPECT_EQ(sprite.sprite, engine::Sprite::Find("blocks", "green")) << "frame 1 at 2 frames a second";
    EXPECT_EQ(image.sprite, engine::Sprite::Find("blocks", "blue"));
    EXPECT_EQ(rect.anchoredPosition, (engine::Vector2{50.0f, -25.0f}))
        << "a UI element moves by its anchored position";
    EXPECT_EQ(icon.localPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_FLOAT_EQ(image.color.a, 0.5f);
    EXPECT_FLOAT_EQ(sprite.color.r, 0.5f);
    EXPECT_FLOAT_EQ(star.localEulerAngles().z, 45.0f);
}

TEST(AnimatorControllerTest, MalformedFilesNameTheLineAndTheProblem) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"<controller>\n<state name=\"A\"/>\n<transition from=\"A\" to=\"B\" trigger=\"t\"/>\n</controller>",
         "test.anim.xml:3: transition from 'A' to 'B' names an unknown state"},
        {"<controller>\n<state name=\"A\">\n<curve property=\"size\">0:1</curve></state></controller>",
         "test.anim.xml:3: unknown curve property 'size'"},
        {"<controller>\n<state name=\"A\"><curve property=\"position\">0:1</curve></state></controller>",
         "test.anim.xml:2: key '0:1' needs 2 value(s)"},
        {"<controller><state name=\"A\"/>\n<transition from=\"A\" to=\"A\"/></controller>",
         "test.anim.xml:2: a transition needs a trigger or an exitTime"},
        {"<controller>\n<state name=\"A\"></controller>", "test.anim.xml:2: malformed XML"},
        {"<controller/>", "test.anim.xml:1: the controller has no state"},
        // Values that would stall the lap loop, or overflow a frame number.
        {"<controller>\n<state name=\"A\" length=\"1e-10\"/></controller>",
         "test.anim.xml:2: state 'A': a looping clip must last 0 (a pose) or at least 0.001 s"},
        {"<controller>\n<state name=\"A\"><event time=\"1e-10\" function=\"F\"/></state></controller>",
         "test.anim.xml:2: state 'A': a looping clip must last 0 (a pose) or at least 0.001 s"},
        {"<controller>\n<state name=\"A\" length=\"1\" speed=\"1e38\"/></controller>",
         "test.anim.xml:2: state 'A': speed must be a number from 0 to 100"},
        {"<controller>\n<state name=\"A\" length=\"1\" speed=\"-1\"/></controller>",
         "test.anim.xml:2: state 'A': speed must be a number from 0 to 100"},
        {"<controller>\n<state name=\"A\" length=\"1e30\"/></controller>",
         "test.anim.xml:2: state 'A': a clip may last at most 3600 s"},
        {"<controller>\n<state name=\"A\">\n<curve property=\"alpha\">0:0 1e9:1</curve></state></controller>",
         "test.anim.xml:2: state 'A': a clip may last at most 3600 s"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::AnimatorController::Parse(c.text, "test.anim.xml", error));
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
    // The edges are allowed: a millisecond's loop, a hundredfold speed, a pose of length 0 that loops.
    for (const char* text : {"<controller><state name=\"A\" length=\"0.001\"/></controller>",
                             "<controller><state name=\"A\" length=\"1\" speed=\"100\"/></controller>",
                             "<controller><state name=\"A\" length=\"0\"/></controller>"}) {
        std::string error;
        EXPECT_TRUE(engine::AnimatorController::Parse(text, "test.anim.xml", error)) << text << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(engine::AnimatorController::Parse("<controller><state name=\"A\"><frames sheet=\"blocks\" "
                                                   "fps=\"1e38\">red</frames></state></controller>",
                                                   "test.anim.xml", error));
    EXPECT_NE(error.find("fps must be a number above 0 and at most 1000"), std::string::npos) << error;
}

// However fast the clip runs (a tiny loop at full speed, an animator speed of 1e38), a frame ends: each
// lap the frame covers plays its events up to a bound, and the clip lands where its time would be.
TEST(AnimatorLapTest, AFrameCoveringManyLapsEndsAndLandsInTheRightPlace) {
    auto controller = Controller(R"(<controller>
      <state name="Spin" length="0.5">
        <curve property="position.x">0:0 0.5:1</curve>
        <event time="0.25" function="Tick"/>
      </state>
    </controller>)");
    engine::World world;
    auto& animator = world.CreateObject("spinner").AddBehaviour<engine::Animator>(controller);
    int ticks = 0;
    animator.AddEventHandler("Tick", [&] { ++ticks; });

    // Three laps in one frame: each plays its event.
    animator.Advance(1.5f);
    EXPECT_EQ(ticks, 3);
    // 20.4 laps: the events of a bounded number of laps, and the clip 0.4 of the way into its lap.
    ticks = 0;
    animator.Advance(10.2f);
    EXPECT_GE(ticks, 3);
    // Stops here, rather than hang below, when the laps are not bounded.
    ASSERT_LE(ticks, 17);
    EXPECT_NEAR(animator.sceneObject().localPosition().x, 0.4f, 1e-3f);

    // A speed no float lap loop could count down.
    ticks = 0;
    animator.speed = 1e38f;
    animator.Advance(1.0f / 60.0f);
    EXPECT_LE(ticks, 17);
    animator.speed = 1.0f;
    animator.Advance(0.1f);
    const float x = animator.sceneObject().localPosition().x;
    EXPECT_TRUE(x >= 0.0f && x <= 1.0f) << x;
}

} // namespace
