// The user interface from the keyboard and a controller: a back or pause request presses the button
// whose shortcut answers it only while a tap could reach it; the arrows move a visible focus between
// reachable buttons, towards the direction pressed, Tab walks them all in reading order, and Enter or A
// presses the focused one; a focus covered or taken away goes at once to the nearest button that can be
// pressed, and the frame is drawn only there; a touch from a key or a controller's A taps no button.

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr float kDt = 1.0f / 60.0f;
using engine::Color;
using engine::UiButton;
using engine::Vector2;

// Three buttons in a column (Top, Middle, Bottom) and a Back button at the top left.
class UiKeysTest : public ::testing::Test {
protected:
    UiKeysTest() {
        canvas = &world.CreateObject("Canvas");
        canvas->AddBehaviour<engine::Canvas>();
        top = &Button("Top", {0, 150});
        middle = &Button("Middle", {0, 0});
        bottom = &Button("Bottom", {0, -150});
        back = &Button("Back", {-500, 280});
        back->shortcut = UiButton::Shortcut::Back;
    }
    UiButton& Button(const char* name, Vector2 at) {
        engine::SceneObject& o = world.CreateObject(name, canvas);
        o.AddBehaviour<engine::UiRect>().Place({0.5f, 0.5f}, at, {200, 80});
        o.AddBehaviour<engine::UiImage>(Color::White());
        UiButton& b = o.AddBehaviour<UiButton>();
        b.onClick.AddListener([this, name] { pressed += std::string(name) + " "; });
        return b;
    }
    engine::Input& input() { return world.Get<engine::Input>(); }
    UiButton* Key(const char* key) {
        input().QueueKey(key);
        world.Step(kDt);
        return world.Get<engine::UiSystem>().focused();
    }

    engine::World world;
    engine::SceneObject* canvas = nullptr;
    UiButton* top = nullptr;
    UiButton* middle = nullptr;
    UiButton* bottom = nullptr;
    UiButton* back = nullptr;
    std::string pressed;
};

TEST_F(UiKeysTest, ArrowsMoveTheFocusAndEnterPressesIt) {
    world.Step(kDt);
    EXPECT_EQ(world.Get<engine::UiSystem>().focused(), nullptr) << "no focus until a key is used";
    EXPECT_EQ(Key("Down"), middle) << "the first key shows the focus nearest the middle";
    EXPECT_EQ(pressed, "");
    EXPECT_EQ(Key("Down"), bottom);
    EXPECT_EQ(Key("Down"), bottom) << "nothing further down";
    EXPECT_EQ(Key("PadUp"), middle);
    EXPECT_EQ(Key("Up"), top);
    EXPECT_EQ(Key("Left"), back) << "up and to the left, the only button that way";
    Key("Right");
    EXPECT_EQ(Key("Return"), top);
    EXPECT_EQ(pressed, "Top ");
    Key("PadDown");
    Key("PadA");
    EXPECT_EQ(pressed, "Top Middle ");
    // The focused button shows it.
    world.Step(kDt);
    EXPECT_EQ(middle->sceneObject().GetBehaviour<engine::UiImage>()->tint(), middle->focusedColor);
    EXPECT_EQ(top->sceneObject().GetBehaviour<engine::UiImage>()->tint(), top->normalColor);
}

TEST_F(UiKeysTest, TheFocusSkipsWhatATapCannotReach) {
    Key("Down");
    // A panel laid over the middle and bottom buttons.
    engine::SceneObject& cover = world.CreateObject("Cover", canvas);
    cover.AddBehaviour<engine::UiRect>().Place({0.5f, 0.5f}, {0, -75}, {400, 300});
    cover.AddBehaviour<engine::UiImage>(Color::White());
    EXPECT_EQ(Key("Down"), top) << "the covered focus moves to the nearest reachable button";
    EXPECT_EQ(Key("Down"), top);
    Key("Return");
    EXPECT_EQ(pressed, "Top ");
}

TEST_F(UiKeysTest, TabWalksEveryReachableButtonInReadingOrderAndWraps) {
    // A row of two beside the column, a little off its line: rows are read from the left.
    UiButton& left = Button("Left", {-300, 10});
    UiButton& right = Button("Right", {300, -10});
    EXPECT_EQ(Key("Tab"), middle) << "the first key shows the focus nearest the middle";
    const UiButton* want[] = {&right, bottom, back, top, &left, middle, &right};
    for (const UiButton* next : want) {
        EXPECT_EQ(Key("Tab"), next) << next->sceneObject().name();
    }
    bottom->interactable = false;
    EXPECT_EQ(Key("Tab"), back) << "what a tap cannot reach is left out";
    Key("Tab");
    EXPECT_EQ(Key("Tab"), &left);
    Key("Return");
    EXPECT_EQ(pressed, "Left ");
    // A button that takes no focus is passed over by Tab and the arrows, and still answers its shortcut.
    back->focusable = false;
    EXPECT_EQ(Key("Tab"), middle);
    EXPECT_EQ(Key("Tab"), &right);
    EXPECT_EQ(Key("Tab"), top);
    EXPECT_EQ(Key("Left"), &left);
    Key("Escape");
    EXPECT_EQ(pressed, "Left Back ");
}

TEST_F(UiKeysTest, AFocusCoveredOrTakenAwayGoesAtOnceToTheNearestButtonThatCanBePressed) {
    Key("Down");
    ASSERT_EQ(Key("Down"), bottom);
    // A panel opened over the focused button, with a button of its own a little above it.
    engine::SceneObject& panel = world.CreateObject("Panel", canvas);
    panel.AddBehaviour<engine::UiRect>().Place({0.5f, 0.5f}, {0, -150}, {600, 200});
    panel.AddBehaviour<engine::UiImage>(Color::White());
    UiButton& close = Button("Close", {0, -120});
    world.Step(kDt);
    EXPECT_EQ(world.Get<engine::UiSystem>().focused(), &close) << "before any key";
    // The frame (eight bands, drawn last) is around the panel's button, 12 px outside its top-left corner
    // at (540, 440), not around the covered one at (540, 470).
    const auto& items = world.Get<engine::Renderer>().drawList().screen;
    ASSERT_GE(items.size(), 8u);
    const Vector2 frameCorner = items[items.size() - 8].corners[0];
    EXPECT_FLOAT_EQ(frameCorner.x, 528.0f);
    EXPECT_FLOAT_EQ(frameCorner.y, 428.0f);
    Key("Return");
    EXPECT_EQ(pressed, "Close ") << "Enter presses the button the frame is on";

    // The panel closed: back to the nearest button left, Bottom.
    panel.SetActive(false);
    close.sceneObject().SetActive(false);
    world.Step(kDt);
    EXPECT_EQ(world.Get<engine::UiSystem>().focused(), bottom);
    // Nothing left to press: the focus waits unseen, and comes back where it was.
    for (UiButton* b : {top, middle, bottom, back}) {
        b->sceneObject().SetActive(false);
    }
    world.Step(kDt);
    EXPECT_EQ(world.Get<engine::UiSystem>().focused(), nullptr);
    for (UiButton* b : {top, middle, bottom, back}) {
        b->sceneObject().SetActive(true);
    }
    world.Step(kDt);
    EXPECT_EQ(world.Get<engine::UiSystem>().focused(), bottom);

    // A pointer in use takes the focus from the keys: a menu opening over nothing focused moves nothing.
    input().QueuePress({100.0f, 100.0f});
    world.Step(kDt);
    input().QueueRelease({100.0f, 100.0f});
    world.Step(kDt);
    panel.SetActive(true);
    close.sceneObject().SetActive(true);
    world.Step(kDt);
    EXPECT_EQ(world.Get<engine::UiSystem>().focused(), nullptr);
}

TEST_F(UiKeysTest, EnterOpeningAMenuOverTheFocusedButtonDrawsTheFrameOnTheMenuInThatFrame) {
    engine::SceneObject& panel = world.CreateObject("Panel", canvas);
    panel.AddBehaviour<engine::UiRect>().Place({0.5f, 0.5f}, {0, -150}, {600, 200});
    panel.AddBehaviour<engine::UiImage>(Color::White());
    UiButton& close = Button("Close", {0, -120});
    panel.SetActive(false);
    close.sceneObject().SetActive(false);
    bottom->onClick.AddListener([&] {
        panel.SetActive(true);
        close.sceneObject().SetActive(true);
    });
    Key("Down");
    ASSERT_EQ(Key("Down"), bottom);
    EXPECT_EQ(Key("Return"), &close);
    // The frame drawn in the frame of the press: around Close (top-left 540, 440), not the covered Bottom.
    const auto& items = world.Get<engine::Renderer>().drawList().screen;
    ASSERT_GE(items.size(), 8u);
    EXPECT_FLOAT_EQ(items[items.size() - 8].corners[0].y, 428.0f);
}

TEST_F(UiKeysTest, BackPressesTheReachableBackButtonOnly) {
    Key("Escape");
    EXPECT_EQ(pressed, "Back ");
    back->interactable = false;
    Key("Escape");
    EXPECT_EQ(pressed, "Back ");
    back->interactable = true;
    engine::SceneObject& cover = world.CreateObject("Cover", canvas);
    cover.AddBehaviour<engine::UiRect>().Stretch();
    cover.AddBehaviour<engine::UiImage>(Color{0, 0, 0, 0.5f});
    Key("Escape");
    EXPECT_EQ(pressed, "Back ") << "a menu over the back button keeps it from being pressed";
    cover.SetActive(false);
    Key("PadStart");
    EXPECT_EQ(pressed, "Back ") << "a back button does not answer a pause";
    back->shortcut = UiButton::Shortcut::BackOrPause;
    Key("PadStart");
    EXPECT_EQ(pressed, "Back Back ");
}

TEST_F(UiKeysTest, ATouchFromAKeyTapsNoButton) {
    const Vector2 middleCentre{640.0f, 360.0f};
    input().QueueKeyPress(middleCentre);
    world.Step(kDt);
    EXPECT_TRUE(input().touchBegan()) << "the game still sees the touch";
    input().QueueRelease(middleCentre);
    world.Step(kDt);
    EXPECT_EQ(pressed, "");
    input().QueuePress(middleCentre);
    world.Step(kDt);
    input().QueueRelease(middleCentre);
    world.Step(kDt);
    EXPECT_EQ(pressed, "Middle ");
}

} // namespace
