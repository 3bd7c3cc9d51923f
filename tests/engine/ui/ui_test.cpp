// The user interface: taps reach only the topmost element that takes them, buttons click only while
// interactable and only their remaining listeners run, drawing order follows the hierarchy, rectangles
// lay out and scale with the screen, every change shows on the next frame although what a canvas draws
// is kept between frames, and scripted clicks find their element by path.

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives a whole World a frame at a time and looks at the user interface from both ends: input is
// queued, a step runs, and the test reads click counts or the renderer's list of screen items. The
// fixture sets up one canvas with a menu and a Play button on it. Layout has y pointing up while
// screen points have y pointing down, so an offset of -100 in the layout lies 100 further down the
// screen. A change to an element reaches the draw list with the next step, so tests step before
// they read it.
constexpr float kDt = 1.0f / 60.0f;
using engine::Color;
using engine::Vector2;

// Builds Canvas/Menu/Play before each test, with a run-time listener on the button that counts
// into clicks. Elements are told apart by colour in the draw list, so a test that adds one and
// looks it up should give it a colour of its own.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        canvas = &world.CreateObject("Canvas");
        canvas->AddBehaviour<engine::Canvas>();
        menu = &Element("Menu", *canvas, {0.5f, 0.5f}, {0, 0}, {600, 400}, Color{0.2f, 0.2f, 0.2f, 1});
        play = &Element("Play", *menu, {0.5f, 0.5f}, {0, -100}, {200, 80}, Color::White());
        button = &play->AddBehaviour<engine::UiButton>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    // Adds a rectangle and an image, so an element made here yields one screen item and takes taps
    // unless it is told not to.
    engine::SceneObject& Element(const char* name, engine::SceneObject& parent, Vector2 anchor,
                                 Vector2 position, Vector2 size, Color color) {
        engine::SceneObject& o = world.CreateObject(name, &parent);
        o.AddBehaviour<engine::UiRect>().Place(anchor, position, size);
        o.AddBehaviour<engine::UiImage>(color);
        return o;
    }
    // A tap at a screen point: down this frame, up the next.
    void Tap(Vector2 at) {
        // Press and release go into separate steps because the button needs a frame in which it is
        // held; the click comes with the release.
        input().QueuePress(at);
        world.Step(kDt);
        input().QueueRelease(at);
        world.Step(kDt);
    }
    engine::Input& input() { return world.Get<engine::Input>(); }
    // The colours of the screen items of the last frame, in drawing order.
    std::vector<Color> Drawn() const {
        std::vector<Color> colors;
        // Reads what the last step left behind, so a change made since then does not show yet.
        for (const engine::DrawItem& item : world.Find<engine::Renderer>()->drawList().screen) {
            colors.push_back(item.color);
        }
        return colors;
    }
    // The last frame's item in `color`; fails the test when there is none.
    const engine::DrawItem& ItemIn(Color color) const {
        // Static, so the reference returned after a failure stays valid. ADD_FAILURE does not
        // leave the function, and the caller carries on with this blank item.
        static const engine::DrawItem none;
        for (const engine::DrawItem& item : world.Find<engine::Renderer>()->drawList().screen) {
            // Returns the first match in drawing order, so two items of one colour cannot be told
            // apart here.
            if (item.color == color) {
                return item;
            }
        }
        ADD_FAILURE() << "nothing drawn in that colour";
        return none;
    }
    // The centre of the play button on a 1280 x 720 screen: (640, 360 + 100).
    static constexpr Vector2 kPlayCentre{640.0f, 460.0f};

    // The pointers below refer to objects in this world and do not keep them alive; once a test
    // destroys one, its pointer must not be used.
    engine::World world;
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* menu = nullptr;
    engine::SceneObject* play = nullptr;
    engine::UiButton* button = nullptr;
    int clicks = 0;
};

TEST_F(UiTest, TapClicksTheButtonUnderIt) {
    Tap(kPlayCentre);
    EXPECT_EQ(clicks, 1);
    // The button covers x 540 to 740 and y 420 to 500 on the screen; y = 300 is above it but still
    // within the menu.
    Tap({640.0f, 300.0f}); // on the menu, beside the button
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, OnlyTheTopmostElementTakesTheTap) {
    // An image laid over the whole menu, later in the hierarchy, so drawn over it.
    engine::SceneObject& blocker = world.CreateObject("Blocker", canvas);
    // Stretched over the canvas, so it covers the button as well as the menu.
    blocker.AddBehaviour<engine::UiRect>().Stretch();
    blocker.AddBehaviour<engine::UiImage>(Color{0, 0, 0, 0}); // invisible, yet it takes taps
    Tap(kPlayCentre);
    EXPECT_EQ(clicks, 0);
    // Asks for the hit directly, to show that the blocker took the tap and that it was not simply
    // lost.
    EXPECT_EQ(world.Get<engine::UiSystem>().HitTest(kPlayCentre), &blocker);

    blocker.GetBehaviour<engine::UiImage>()->raycastTarget = false;
    Tap(kPlayCentre);
    EXPECT_EQ(clicks, 1) << "a graphic that takes no taps lets them through";
    blocker.SetActive(false);
    Tap(kPlayCentre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, ALabelOnAButtonPassesTheTapToIt) {
    engine::SceneObject& label = world.CreateObject("Text", play);
    // The label covers the whole button, so a tap on the button is also a tap on the label, which
    // is drawn above it.
    label.AddBehaviour<engine::UiRect>().Stretch();
    label.AddBehaviour<engine::UiText>("Play");
    Tap(kPlayCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, NoClickWhileNotInteractableOrInactive) {
    button->interactable = false;
    Tap(kPlayCentre);
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    play->SetActive(false);
    Tap(kPlayCentre);
    EXPECT_EQ(clicks, 0);
    // Turning the button back on must be enough for it to work again, with its listener still in
    // place.
    play->SetActive(true);
    Tap(kPlayCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, APressThatLeavesTheButtonDoesNotClick) {
    input().QueuePress(kPlayCentre);
    world.Step(kDt);
    EXPECT_TRUE(button->isPressed());
    // This point is outside the button and the menu, whose left edge is at x = 340. The press is
    // dropped by the move alone, while the finger is still down.
    input().QueueMove({100.0f, 100.0f});
    world.Step(kDt);
    EXPECT_FALSE(button->isPressed());
    input().QueueRelease({100.0f, 100.0f});
    world.Step(kDt);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, RemovingListenersKeepsThePersistentOnes) {
    int bound = 0;
    // Persistent listeners stand for bindings made by the scene's content, which
    // RemoveAllListeners leaves in place; the fixture's own listener is of the other sort.
    button->onClick.AddPersistentListener([&] { ++bound; });
    button->onClick.RemoveAllListeners();
    Tap(kPlayCentre);
    EXPECT_EQ(clicks, 0) << "the run-time listener is gone";
    EXPECT_EQ(bound, 1) << "the scene content's binding stays";

    // The id returned is what lets one listener be taken off again without touching the others.
    const engine::ListenerId id = button->onClick.AddListener([this] { ++clicks; });
    Tap(kPlayCentre);
    EXPECT_EQ(clicks, 1);
    button->onClick.RemoveListener(id);
    Tap(kPlayCentre);
    EXPECT_EQ(clicks, 1);
    // One for each of the three taps, whatever happened to the run-time listeners in between.
    EXPECT_EQ(bound, 3);
}

TEST_F(UiTest, ButtonTintShowsPressedAndDisabled) {
    // The tint is kept apart from the image's own colour, so the button's state can change it
    // without losing the colour set for the element.
    const auto* image = play->GetBehaviour<engine::UiImage>();
    input().QueuePress(kPlayCentre);
    world.Step(kDt);
    EXPECT_EQ(image->tint(), button->pressedColor);
    input().QueueRelease(kPlayCentre);
    world.Step(kDt);
    EXPECT_EQ(image->tint(), button->normalColor);
    button->interactable = false;
    world.Step(kDt);
    EXPECT_EQ(image->tint(), button->disabledColor);
}

TEST_F(UiTest, ChildrenDrawOverParentsAndLaterSiblingsOverEarlier) {
    Element("Second", *menu, {0.5f, 0.5f}, {0, 0}, {10, 10}, Color{0, 0, 1, 1});
    Element("Top", *canvas, {0.5f, 0.5f}, {0, 0}, {10, 10}, Color{1, 0, 0, 1});
    world.Step(kDt);
    const auto& items = world.Get<engine::Renderer>().drawList().screen;
    // The order is depth first: menu, its children in the order they were made, then the canvas's
    // next child. The canvas itself adds no item, hence four.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].color, (Color{0.2f, 0.2f, 0.2f, 1})) << "the menu first";
    EXPECT_EQ(items[1].color, Color::White()) << "then its first child, the button";
    EXPECT_EQ(items[2].color, (Color{0, 0, 1, 1})) << "then its later child";
    EXPECT_EQ(items[3].color, (Color{1, 0, 0, 1})) << "then the canvas's later child";
}

// What a canvas draws is kept from frame to frame; each of these changes must still show on the very next
// frame.
constexpr Color kMenu{0.2f, 0.2f, 0.2f, 1};
// Differs from the menu's grey, the button's white and the red below, which lets ItemIn find the
// right element.
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kRed{1, 0, 0, 1};

TEST_F(UiTest, AMovedOrScaledRectangleLaysOutItselfAndItsChildrenOnTheNextFrame) {
    world.Step(kDt);
    // Corner 0 is the top left: the button's centre (640, 460) less half its size, (100, 40).
    EXPECT_EQ(ItemIn(Color::White()).corners[0], (Vector2{540, 420}));
    auto* rect = menu->GetBehaviour<engine::UiRect>();
    rect->anchoredPosition = {100, 50};
    world.Step(kDt);
    // The menu's centre goes to (740, 310), as 50 up in the layout is 50 less on the screen. Less
    // half of 600 x 400, that gives (440, 110).
    EXPECT_EQ(ItemIn(kMenu).corners[0], (Vector2{440, 110})) << "the menu moved";
    EXPECT_EQ(ItemIn(Color::White()).corners[0], (Vector2{640, 370})) << "and its button with it";
    rect->sizeDelta = {300, 200};
    world.Step(kDt);
    // The centre stays at (740, 310) and half the new size is (150, 100). The button is anchored
    // to the menu's centre, so it does not move.
    EXPECT_EQ(ItemIn(kMenu).corners[0], (Vector2{590, 210}));
    EXPECT_EQ(ItemIn(Color::White()).corners[0], (Vector2{640, 370})) << "the button keeps to the centre";
    menu->SetLocalScale({0.5f, 0.5f, 1.0f});
    world.Step(kDt);
    // Corner 2 is opposite corner 0, so the difference is the drawn size: 200 x 80 halved by the
    // parent's scale.
    EXPECT_EQ(ItemIn(Color::White()).corners[2] - ItemIn(Color::White()).corners[0], (Vector2{100, 40}));
    world.Get<engine::Renderer>().SetScreenSize({640, 360});
    world.Step(kDt);
    // Two halvings, from the menu's scale and from the smaller screen: 300 x 200 becomes 75 x 50.
    EXPECT_EQ(ItemIn(kMenu).corners[2] - ItemIn(kMenu).corners[0], (Vector2{75, 50})) << "a smaller screen";
}

TEST_F(UiTest, AColourASpriteOrATextChangedShowsOnTheNextFrame) {
    engine::SceneObject& label = world.CreateObject("Label", play);
    label.AddBehaviour<engine::UiRect>().Stretch();
    auto& text = label.AddBehaviour<engine::UiText>("0");
    // Red marks the label's item, as the button below it is drawn in white.
    text.color = kRed;
    world.Step(kDt);
    ASSERT_EQ(ItemIn(kRed).kind, engine::DrawItem::Kind::Text);
    EXPECT_EQ(ItemIn(kRed).text->text(), "0");
    text.SetText("12");
    world.Step(kDt);
    // Same element and same colour, but new text: the item kept from the last frame must not be
    // drawn again as it was.
    EXPECT_EQ(ItemIn(kRed).text->text(), "12");
    auto* image = play->GetBehaviour<engine::UiImage>();
    image->color = kBlue;
    image->sprite = engine::Sprite::Plain({2, 3});
    world.Step(kDt);
    // The item's source is the rectangle of the sprite, so a new sprite has to replace the old
    // source as well.
    EXPECT_EQ(ItemIn(kBlue).source, image->sprite.rect);
}

TEST_F(UiTest, ElementsAddedRemovedOrMovedInTheTreeDrawFromTheNextFrame) {
    world.Step(kDt);
    EXPECT_EQ(Drawn(), (std::vector<Color>{kMenu, Color::White()}));

    engine::SceneObject& second = Element("Second", *menu, {0.5f, 0.5f}, {0, 0}, {10, 10}, kBlue);
    world.Step(kDt);
    EXPECT_EQ(Drawn(), (std::vector<Color>{kMenu, Color::White(), kBlue})) << "an element added";

    play->SetActive(false);
    world.Step(kDt);
    EXPECT_EQ(Drawn(), (std::vector<Color>{kMenu, kBlue})) << "an element deactivated";
    play->SetActive(true);
    world.Step(kDt);
    EXPECT_EQ(Drawn(), (std::vector<Color>{kMenu, Color::White(), kBlue})) << "and activated again";

    // Disables the image alone. The object stays active, unlike in the step before, yet its item
    // has to go as well.
    play->GetBehaviour<engine::UiImage>()->SetEnabled(false);
    world.Step(kDt);
    EXPECT_EQ(Drawn(), (std::vector<Color>{kMenu, kBlue})) << "a graphic disabled";
    // No step follows at once; the next check, after Top is added, covers the button's return too.
    play->GetBehaviour<engine::UiImage>()->SetEnabled(true);

    engine::SceneObject& top = Element("Top", *canvas, {0.5f, 0.5f}, {0, 0}, {10, 10}, kRed);
    world.Step(kDt);
    EXPECT_EQ(Drawn(), (std::vector<Color>{kMenu, Color::White(), kBlue, kRed}));
    // With false the element keeps its local placement instead of its place on the screen, so it
    // is laid out again inside its new parent.
    top.SetParent(play, false);
    world.Step(kDt);
    EXPECT_EQ(Drawn(), (std::vector<Color>{kMenu, Color::White(), kRed, kBlue})) << "moved under the button";
    // Centred on the button at (640, 460), a 10 x 10 element starts at (635, 455).
    EXPECT_EQ(ItemIn(kRed).corners[0], (Vector2{635, 455})) << "and laid out in the button's rectangle";

    world.Destroy(second);
    // Two steps here, where other changes get one: a destroyed element has to be gone from the
    // second frame.
    world.Step(kDt);
    world.Step(kDt);
    EXPECT_EQ(Drawn(), (std::vector<Color>{kMenu, Color::White(), kRed})) << "an element destroyed";
    // The button lies under the menu and goes with it, as does the red element, so menu, play and
    // button are not to be used after this.
    world.Destroy(*menu);
    world.Step(kDt);
    world.Step(kDt);
    EXPECT_TRUE(Drawn().empty()) << "a whole branch destroyed";
}

TEST_F(UiTest, CanvasesDrawInSortingOrderAsItChanges) {
    engine::SceneObject& overlay = world.CreateObject("Overlay");
    auto& over = overlay.AddBehaviour<engine::Canvas>();
    Element("Veil", overlay, {0.5f, 0.5f}, {0, 0}, {10, 10}, kRed);
    world.Step(kDt);
    EXPECT_EQ(Drawn(), (std::vector<Color>{kMenu, Color::White(), kRed})) << "enabled later, drawn later";
    // The order counts for the canvas as a whole: its element now comes before everything on the
    // other canvas, although it was made later.
    over.sortingOrder = -1;
    world.Step(kDt);
    EXPECT_EQ(Drawn(), (std::vector<Color>{kRed, kMenu, Color::White()}));
    // Disabling the canvas hides its elements, though they stay active themselves.
    over.SetEnabled(false);
    world.Step(kDt);
    EXPECT_EQ(Drawn(), (std::vector<Color>{kMenu, Color::White()}));
}

TEST_F(UiTest, CanvasScalesFromTheReferenceResolutionToTheScreen) {
    struct Case {
        Vector2 screen;
        float scale;
        Vector2 topLeft; // of the play button
        Vector2 size;
    };
    // The reference is 1280 x 720, where layout units are pixels. At 1920 x 1080 the factor is
    // 1.5, so the corner (540, 420) becomes (810, 630) and 200 x 80 becomes 300 x 120.
    const Case cases[] = {
        {{1280, 720}, 1.0f, {540, 420}, {200, 80}},
        {{1920, 1080}, 1.5f, {810, 630}, {300, 120}},
        {{640, 360}, 0.5f, {270, 210}, {100, 40}},
    };
    auto& ui = world.Get<engine::UiSystem>();
    for (const Case& c : cases) {
        world.Get<engine::Renderer>().SetScreenSize(c.screen);
        // No step is taken after the screen size is set, so the scale and the rectangle have to be
        // worked out when asked for and not left from a frame.
        EXPECT_FLOAT_EQ(canvas->GetBehaviour<engine::Canvas>()->scaleFactor(), c.scale);
        Vector2 topLeft, size;
        ASSERT_TRUE(ui.ScreenRect(*play, topLeft, size));
        EXPECT_NEAR(topLeft.x, c.topLeft.x, 1e-3f) << c.screen.x;
        EXPECT_NEAR(topLeft.y, c.topLeft.y, 1e-3f) << c.screen.x;
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
    }
    // Taps follow the scale: the button's centre on the large screen.
    world.Get<engine::Renderer>().SetScreenSize({1920, 1080});
    // The usual centre (640, 460) times 1.5.
    Tap({960.0f, 690.0f});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, StretchedRectanglesFollowTheParentAndTakeWidthsSet) {
    // A bar across the menu's bottom, 20 from each side, 30 high.
    engine::SceneObject& bar = world.CreateObject("Bar", menu);
    auto& rect = bar.AddBehaviour<engine::UiRect>();
    // Anchors at 0 and 1 tie the bar's sides to the menu's, while both at height 0 tie it to the
    // bottom edge.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0};
    rect.pivot = {0, 0};
    rect.anchoredPosition = {20, 10};
    // Along a stretched axis this is added to the parent's size: 600 - 40 = 560 wide. Along y the
    // anchors meet, so 30 is the height itself.
    rect.sizeDelta = {-40, 30};
    EXPECT_FLOAT_EQ(rect.width(), 560.0f);
    EXPECT_FLOAT_EQ(rect.height(), 30.0f);
    // SetWidth takes the final width, not the difference from the parent; setting sizeDelta.x to 0
    // would give 600 instead.
    rect.SetWidth(0.0f);
    EXPECT_FLOAT_EQ(rect.width(), 0.0f);
    rect.SetWidth(280.0f);
    EXPECT_FLOAT_EQ(rect.width(), 280.0f);
    const engine::UiBox box = rect.canvasBox();
    // The menu's lower-left corner lies at (340, 160) on the canvas.
    EXPECT_FLOAT_EQ(box.min.x, 360.0f);
    EXPECT_FLOAT_EQ(box.min.y, 170.0f);
    // The pivot is at the left edge, so a new width moves the right side: 360 + 280 = 640.
    EXPECT_FLOAT_EQ(box.max.x, 640.0f);
}

TEST_F(UiTest, ScaledElementsScaleAboutTheirPivotWithTheirChildren) {
    menu->SetLocalScale({0.5f, 0.5f, 1.0f});
    Vector2 topLeft, size;
    // The out values are filled in when the call succeeds, so the test stops here otherwise.
    ASSERT_TRUE(world.Get<engine::UiSystem>().ScreenRect(*play, topLeft, size));
    EXPECT_FLOAT_EQ(size.x, 100.0f);
    EXPECT_FLOAT_EQ(topLeft.x, 590.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 390.0f); // the centre moved from 100 below the menu's centre to 50
}

TEST_F(UiTest, ScriptedClickFindsTheElementByPath) {
    std::string error;
    // Each line is a time in seconds, an action and the path of the element from the root. The
    // second path leads nowhere on purpose.
    auto script = engine::InputScript::Parse("0.05 click Canvas/Menu/Play\n0.2 click Canvas/Menu/Nothing\n",
                                             "s", error);
    ASSERT_TRUE(script) << error;
    input().SetScript(*script);
    engine::Log::SetEcho(false);
    engine::Log::ClearRecent();
    // Twenty steps are a third of a second, enough to pass both times, 0.05 and 0.2, and to let
    // the first click's release through.
    for (int i = 0; i < 20; ++i) {
        world.Step(kDt);
    }
    engine::Log::SetEcho(true);
    EXPECT_EQ(clicks, 1);
    ASSERT_FALSE(engine::Log::Recent().empty());
    // A path that finds nothing is logged and the run goes on; it does not count as a click.
    EXPECT_EQ(engine::Log::Recent().back().text, "Scripted click: no UI object at 'Canvas/Menu/Nothing'");
}

TEST_F(UiTest, ElementsListTheWholeTreeForTheReport) {
    play->SetActive(false);
    std::vector<engine::UiElementInfo> elements;
    // Called without a step before it, so the list comes from the tree as it stands and not from
    // what a frame drew.
    world.Get<engine::UiSystem>().Elements(elements);
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].object->Path(), "Canvas");
    EXPECT_EQ(elements[2].object->Path(), "Canvas/Menu/Play");
    // An inactive element is still listed, after its parents, and is marked as such.
    EXPECT_FALSE(elements[2].active);
    EXPECT_EQ(elements[2].button, button);
    // The place on the screen is given for the inactive button too, as its top left corner.
    EXPECT_EQ(elements[2].screenMin, (Vector2{540, 420}));
}

} // namespace
