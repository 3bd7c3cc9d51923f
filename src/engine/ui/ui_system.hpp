#pragma once
// The user-interface subsystem: knows the canvases and buttons, sends taps to buttons and draws the
// canvases over the world.
//
// Drawing: canvases in sorting order (ties: the order they were enabled); inside one, depth first: an
// element, then its children in sibling order, so children draw over their parent and later siblings
// over earlier ones.
//
// What each canvas shows is kept between frames as a flat list of its active elements and their enabled
// graphics in drawing order; the list is rebuilt only when a canvas's tree changes shape (see
// SceneObject::hierarchyVersion). Each frame lays the kept elements out again from their rectangles and
// scales and asks their graphics for their items, so a moved rectangle, a new colour or a new text shows on
// the next frame without anyone telling the user interface.
//
// Taps (at the start of the frame, right after input, before any per-frame hook): the topmost active
// graphic that takes taps under the touch (the last one drawn there) receives it, and its button is the
// nearest button on it or above it in the hierarchy. A touch that goes down and comes up on the same
// button clicks it, if it is then active and interactable. A graphic without a button (an image laid
// over a menu) swallows the tap. A touch that went down on a button is captured from the game (Input's
// CaptureTouch) until it comes up.
//
// Requests (right after the taps): a back or pause request from Input presses the first registered
// button whose shortcut answers it and that a tap at its centre would reach.
//
// Focus (after the requests): the arrow keys, a controller's pad and Tab move a visible focus between
// the buttons a tap could reach (those that take the focus: see UiButton::focusable), and Enter or a
// controller's A presses the focused one. The arrows go to the nearest button that way; Tab walks every
// reachable button in reading order (rows from the top, each from the left) and wraps. Once the keys have the
// focus it stays on a button that can be pressed: when a menu opens over the focused button or takes it away,
// the focus goes at once to the reachable button nearest where it was (or waits, hidden, until there is one),
// so the frame is drawn only where Enter would press. A pointer in use or a new scene takes the focus away
// from the keys.

#include "engine/core/math.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui_rect.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Canvas;
class UiButton;
class UiGraphic;
class UiText;
class Input;

// One element as the run report shows it.
struct UiElementInfo {
    const SceneObject* object = nullptr;
    bool active = false;
    const UiButton* button = nullptr;
    const UiText* text = nullptr;
    Vector2 screenMin; // top-left corner in screen pixels
    Vector2 screenSize;
};

class UiSystem : public Subsystem, public Renderer::Overlay {
public:
    UiSystem();
    int Order() const override { return -90; }
    void BeginFrame(World& world) override;
    void DrawOverlay(DrawList& list) override;

    // The topmost object whose graphic takes taps at a screen point; null when there is none.
    SceneObject* HitTest(Vector2 screen) const;
    // The button the keys would press; null until a key moved the focus.
    UiButton* focused() const { return focused_; }
    // The button a tap on `hit` goes to: the nearest active button on it or its ancestors.
    static UiButton* ButtonFor(SceneObject* hit);
    // Where an object of the user interface lies on the screen (pixels from the top-left); false when it
    // is not active under an active canvas.
    bool ScreenRect(const SceneObject& object, Vector2& topLeft, Vector2& size) const;
    // Every element under the enabled canvases, active or not, in drawing order.
    void Elements(std::vector<UiElementInfo>& out) const;

private:
    friend class Canvas;
    friend class UiButton;
    struct CanvasEntry {
        Canvas* canvas;
        std::uint32_t sequence;
    };
    // An active element of a canvas in drawing order, with the graphics it draws.
    struct DrawNode {
        const SceneObject* object;
        const UiRect* rect; // none: the element takes its parent's rectangle
        int parent;         // index of the parent's node; -1: the canvas itself
        int graphicsBegin;  // its graphics in drawGraphics_
        int graphicsEnd;
    };
    // What a canvas draws: its nodes in drawNodes_, and the tree's version they were gathered at.
    struct CanvasDraw {
        const Canvas* canvas;
        std::uint64_t hierarchyVersion;
        int nodesBegin;
        int nodesEnd;
    };
    // Where a node lies this frame.
    struct Placement {
        UiBox layout;
        UiSpace space;
    };
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    void Add(UiButton& button);
    void Remove(UiButton& button);
    void Attach(World& world);
    void SortCanvases() const;
    void FollowTouch(Input* input);
    void AnswerRequests(const Input& input);
    void MoveFocus(const Input& input);
    // While the keys have the focus: on a focusable button, the nearest to where it was.
    void KeepFocusOnAButton();
    void SetFocus(UiButton* button);
    void DropFocus();
    // The focusable button after the focused one in reading order, the first after the last.
    UiButton* NextInReadingOrder();
    void DrawFocus(DrawList& list) const;
    Vector2 CentreOf(const UiButton& button) const;
    // The focusable button nearest `from` (other than the focused one), ahead in `direction` when it
    // is not zero.
    UiButton* NearestFocusable(Vector2 from, Vector2 direction);
    // Active, interactable and under no graphic that takes taps at its centre.
    bool Reachable(UiButton& button) const;
    // Reachable and one the focus goes to.
    bool Focusable(UiButton& button) const;
    bool ScreenPointOf(std::string_view path, Vector2& screen) const;
    bool DrawListsCurrent() const;
    void GatherDrawLists();
    void Gather(const SceneObject& object, int parent);
    void DrawCanvas(const CanvasDraw& draw, DrawList& list);

    World* world_ = nullptr;
    std::vector<CanvasEntry> canvases_;
    mutable std::vector<CanvasEntry> sorted_;
    std::vector<UiButton*> buttons_;
    std::vector<CanvasDraw> canvasDraws_; // in drawing order, as sorted_ was when they were gathered
    std::vector<DrawNode> drawNodes_;
    std::vector<const UiGraphic*> drawGraphics_;
    std::vector<Placement> placements_; // per node of drawNodes_, this frame
    UiButton* pressed_ = nullptr;       // the button the current touch went down on
    UiButton* focused_ = nullptr; // the button the keys and a controller press, shown in its focus colour
    bool keysHaveFocus_ = false;  // a key showed the focus and no pointer or new scene took it since
    Vector2 focusAt_;             // where the focused button was last seen on the screen
    // A reachable button and where it lies, for the reading order.
    struct Spot {
        UiButton* button;
        Vector2 centre;
        float height;
        int row;
    };
    std::vector<Spot> spots_;
    std::uint32_t nextSequence_ = 1;
};

} // namespace engine
