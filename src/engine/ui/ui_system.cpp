/*
 * Keeps flat registries of canvases and buttons, turns input into button presses before the
 * frame's hooks run, and draws afterwards. Two paths compute the same layout: a recursive walk
 * serves hit tests and element reports, while drawing replays a flat node list kept between
 * frames. Whether a button can be pressed by a key or a request is decided by a simulated tap at
 * its centre, so focus, shortcuts and touches agree on what is covered. The canvas order is sorted
 * again before each hit test, draw or report, and `pressed_` and `focused_` carry a touch and the
 * keys' place from frame to frame.
 */
#include "engine/ui/ui_system.hpp"

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_graphic.hpp"
#include "engine/ui/ui_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// Visits `object` and its descendants depth first (an element before its children, siblings in order)
// with each one's layout rectangle and space. Inactive branches are skipped unless `everything`.
template <class Visit>
void Walk(const SceneObject& object, const UiBox& layout, const UiSpace& space, bool active, bool everything,
          Visit& visit) {
    // The parent is visited before its children, which is drawing order; HitTest relies on it to
    // let the last match win.
    visit(object, layout, space, active);
    for (const SceneObject* child : object.children()) {
        if (!everything && !child->activeSelf()) {
            continue;
        }
        // LayOutChild changes its arguments in place, so each child starts from a fresh copy of
        // the parent's layout and siblings don't affect one another.
        UiBox childLayout = layout;
        UiSpace childSpace = space;
        LayOutChild(*child, child->GetBehaviour<UiRect>(), childLayout, childSpace);
        Walk(*child, childLayout, childSpace, active && child->activeSelf(), everything, visit);
    }
}

// The canvas's own object gets the full canvas box and an unscaled space; a UiRect on it is not
// consulted. It is reported as active without a check, so `active` speaks of the branch below it.
template <class Visit> void WalkCanvas(const Canvas& canvas, bool everything, Visit& visit) {
    const UiBox full{{0.0f, 0.0f}, canvas.size()};
    Walk(canvas.sceneObject(), full, UiSpace{}, true, everything, visit);
}

} // namespace

// Starting capacities only, to spare the first frames repeated allocation; the lists still grow
// past them.
UiSystem::UiSystem() {
    canvases_.reserve(16);
    sorted_.reserve(16);
    buttons_.reserve(256);
    spots_.reserve(256);
    canvasDraws_.reserve(16);
    drawNodes_.reserve(512);
    drawGraphics_.reserve(512);
    placements_.reserve(512);
}

// Runs on the first canvas or button to register; later calls return at once, so the overlay and
// the callbacks are installed a single time. The callbacks hold `this`, so they may run only while
// this system exists.
void UiSystem::Attach(World& world) {
    if (world_ != nullptr) {
        return;
    }
    world_ = &world;
    world.Get<Renderer>().AddOverlay(this);
    // A new scene starts without a focus: the keys show it again where they are next used.
    world.sceneLoaded.Add([this](const Scene&, LoadSceneMode) { DropFocus(); });
    world.Get<Input>().resolveClick = [this](std::string_view path, Vector2& screen) {
        return ScreenPointOf(path, screen);
    };
}

void UiSystem::Add(Canvas& canvas) {
    Attach(canvas.world());
    // The number grows with each registration, so a canvas that is removed and added again goes
    // above others of equal sortingOrder.
    canvases_.push_back({&canvas, nextSequence_++});
}

void UiSystem::Remove(Canvas& canvas) {
    std::erase_if(canvases_, [&](const CanvasEntry& e) { return e.canvas == &canvas; });
}

void UiSystem::Add(UiButton& button) {
    Attach(button.world());
    buttons_.push_back(&button);
}

// Both pointers must be cleared here, since later frames dereference them without looking the
// button up in `buttons_`.
void UiSystem::Remove(UiButton& button) {
    std::erase(buttons_, &button);
    if (pressed_ == &button) {
        pressed_ = nullptr;
    }
    // The keys keep the focus: it goes to the nearest button left (see KeepFocusOnAButton).
    if (focused_ == &button) {
        focused_ = nullptr;
    }
}

// Copies and sorts on each call because sortingOrder is read straight from the canvas and may have
// changed. Sequence numbers settle ties, so the result doesn't depend on std::sort being stable.
// It rewrites `sorted_`, so a loop over `sorted_` must not call HitTest, directly or through
// Reachable.
void UiSystem::SortCanvases() const {
    sorted_ = canvases_;
    std::sort(sorted_.begin(), sorted_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        return a.canvas->sortingOrder != b.canvas->sortingOrder
                   ? a.canvas->sortingOrder < b.canvas->sortingOrder
                   : a.sequence < b.sequence;
    });
}

SceneObject* UiSystem::HitTest(Vector2 screen) const {
    SortCanvases();
    const SceneObject* hit = nullptr;
    for (const CanvasEntry& e : sorted_) {
        // Each canvas converts the screen point into its own units, so the point is worked out
        // again per canvas.
        const Vector2 p = e.canvas->ScreenToCanvas(screen);
        auto visit = [&](const SceneObject& object, const UiBox& layout, const UiSpace& space, bool) {
            for (const auto& b : object.behaviours()) {
                const auto* g = dynamic_cast<const UiGraphic*>(b.get());
                if (g != nullptr && g->raycastTarget && g->isActiveAndEnabled() &&
                    space.Apply(layout).Contains(p)) {
                    // No early exit: each later match is drawn over the earlier one and replaces
                    // it, so what remains at the end is the topmost.
                    hit = &object;
                }
            }
        };
        WalkCanvas(*e.canvas, false, visit);
    }
    return const_cast<SceneObject*>(hit);
}

// A disabled button is passed over and the search goes on upwards, but one that is merely not
// interactable is still returned, so it stops the tap instead of handing it to a button further
// up. A null hit gives null.
UiButton* UiSystem::ButtonFor(SceneObject* hit) {
    for (SceneObject* o = hit; o != nullptr; o = o->parent()) {
        if (UiButton* b = o->GetBehaviour<UiButton>(); b != nullptr && b->isActiveAndEnabled()) {
            return b;
        }
    }
    return nullptr;
}

void UiSystem::BeginFrame(World& world) {
    Input* input = world.Find<Input>();
    if (input == nullptr) {
        return;
    }
    // The order matters: a touch may drop the focus, and a press from a touch or request may
    // change the menus, so the focus is checked again before Enter or an arrow acts on it.
    FollowTouch(input);
    AnswerRequests(*input);
    KeepFocusOnAButton();
    MoveFocus(*input);
}

// ScreenRect's result is not checked, because the callers pass buttons that Focusable has
// accepted.
Vector2 UiSystem::CentreOf(const UiButton& button) const {
    Vector2 topLeft, size;
    ScreenRect(button.sceneObject(), topLeft, size);
    return topLeft + size * 0.5f;
}

// With a zero direction the score is the squared distance. On equal scores the button registered
// earlier stays, as the comparison is strict.
UiButton* UiSystem::NearestFocusable(Vector2 from, Vector2 direction) {
    UiButton* best = nullptr;
    float bestScore = 0.0f;
    for (UiButton* button : buttons_) {
        if (button == focused_ || !Focusable(*button)) {
            continue;
        }
        const Vector2 to = CentreOf(*button) - from;
        float score = to.x * to.x + to.y * to.y;
        if (direction.x != 0.0f || direction.y != 0.0f) {
            // Ahead in the direction asked, and the less off to the side the better.
            const float along = to.x * direction.x + to.y * direction.y;
            const float aside = to.x * direction.y - to.y * direction.x;
            // Anything not more than half a pixel ahead is ruled out, so Up and Down skip buttons
            // level with the starting point.
            if (along <= 0.5f) {
                continue;
            }
            // Drifting sideways costs double. Going right, a button at offset (100, 10) scores 100
            // + 2 * 10 = 120 and one at (60, 50) scores 60 + 2 * 50 = 160, so the first wins
            // although the second is closer in a straight line.
            score = along + 2.0f * std::fabs(aside);
        }
        if (best == nullptr || score < bestScore) {
            best = button;
            bestScore = score;
        }
    }
    return best;
}

void UiSystem::MoveFocus(const Input& input) {
    // Arrows and a controller's pad move the focus, Tab goes on to the next button, Enter and A press it.
    struct Move {
        const char* key;
        Vector2 direction;
    };
    // Directions are in screen pixels with y growing downwards, hence Up is -1. When several are
    // pressed in one frame, the last in the table wins.
    static constexpr Move kMoves[] = {
        {"Up", {0.0f, -1.0f}},      {"Down", {0.0f, 1.0f}},     {"Left", {-1.0f, 0.0f}},
        {"Right", {1.0f, 0.0f}},    {"PadUp", {0.0f, -1.0f}},   {"PadDown", {0.0f, 1.0f}},
        {"PadLeft", {-1.0f, 0.0f}}, {"PadRight", {1.0f, 0.0f}},
    };
    const bool confirm =
        input.KeyPressed("Return") || input.KeyPressed("Keypad Enter") || input.KeyPressed("PadA");
    const bool tab = input.KeyPressed("Tab");
    const Move* move = nullptr;
    for (const Move& m : kMoves) {
        if (input.KeyPressed(m.key)) {
            move = &m;
        }
    }
    if (!confirm && !tab && move == nullptr) {
        return;
    }
    // The first key shows the focus on the button nearest the middle of the screen.
    if (focused_ == nullptr) {
        keysHaveFocus_ = true;
        // This key does nothing more, so a first Enter shows the focus without pressing anything.
        // If no button qualifies, `keysHaveFocus_` stays set and KeepFocusOnAButton goes on
        // looking.
        SetFocus(NearestFocusable(input.screenSize() * 0.5f, {}));
        return;
    }
    if (confirm) {
        focused_->Press();
        return;
    }
    if (tab) {
        SetFocus(NextInReadingOrder());
        return;
    }
    // With nothing in that direction the focus stays where it is.
    if (UiButton* next = NearestFocusable(CentreOf(*focused_), move->direction)) {
        SetFocus(next);
    }
}

// Null leaves `focusAt_` alone, so a later search still starts from the last known place.
void UiSystem::SetFocus(UiButton* button) {
    focused_ = button;
    if (button != nullptr) {
        focusAt_ = CentreOf(*button);
    }
}

// Both must go: with `keysHaveFocus_` left set, KeepFocusOnAButton would soon put the focus back.
void UiSystem::DropFocus() {
    focused_ = nullptr;
    keysHaveFocus_ = false;
}

void UiSystem::KeepFocusOnAButton() {
    if (!keysHaveFocus_) {
        return;
    }
    if (focused_ != nullptr && Focusable(*focused_)) {
        // Updated while the button is still reachable, so the place is known once it is covered or
        // removed, even if it had been moving.
        focusAt_ = CentreOf(*focused_);
        return;
    }
    focused_ = nullptr;
    SetFocus(NearestFocusable(focusAt_, {}));
}

UiButton* UiSystem::NextInReadingOrder() {
    spots_.clear();
    for (UiButton* button : buttons_) {
        Vector2 topLeft, size;
        if (Focusable(*button) && ScreenRect(button->sceneObject(), topLeft, size)) {
            spots_.push_back({button, topLeft + size * 0.5f, size.y, 0});
        }
    }
    if (spots_.empty()) {
        return focused_;
    }
    // Rows from the top: a button whose centre lies within half a row's first button's height of that
    // centre is in its row; then each row from the left.
    std::sort(spots_.begin(), spots_.end(),
              [](const Spot& a, const Spot& b) { return a.centre.y < b.centre.y; });
    // Points into `spots_`, so it holds only until the next sort moves the entries.
    const Spot* rowStart = &spots_.front();
    int row = 0;
    for (Spot& spot : spots_) {
        // Measured from the row's first button, not the previous one, so a gentle staircase can't
        // merge into one row. With heights of 40 and centres at 100, 115 and 125, the second is 15
        // below and stays in row 0; the third is 25 below, over 20, and starts row 1.
        if (spot.centre.y - rowStart->centre.y > rowStart->height * 0.5f) {
            rowStart = &spot;
            ++row;
        }
        spot.row = row;
    }
    // Row numbers are fixed before this sort because a comparison with a height tolerance would
    // not be transitive, which std::sort requires.
    std::sort(spots_.begin(), spots_.end(), [](const Spot& a, const Spot& b) {
        return a.row != b.row ? a.row < b.row : a.centre.x < b.centre.x;
    });
    for (std::size_t i = 0; i < spots_.size(); ++i) {
        if (spots_[i].button == focused_) {
            // The remainder wraps round: of three spots, index 2 leads to (2 + 1) % 3 = 0. A lone
            // button leads to itself.
            return spots_[(i + 1) % spots_.size()].button;
        }
    }
    return spots_.front().button;
}

bool UiSystem::Focusable(UiButton& button) const {
    return button.focusable && Reachable(button);
}

// The hit test walks every canvas, so it comes last, and it needs the rectangle ScreenRect fills
// in. A graphic on a child of the button may cover the centre, since ButtonFor climbs from it.
// ButtonFor ignores `interactable`, hence the separate test.
bool UiSystem::Reachable(UiButton& button) const {
    Vector2 topLeft, size;
    return button.isActiveAndEnabled() && button.interactable &&
           ScreenRect(button.sceneObject(), topLeft, size) &&
           ButtonFor(HitTest(topLeft + size * 0.5f)) == &button;
}

void UiSystem::AnswerRequests(const Input& input) {
    const bool back = input.backRequested();
    const bool pause = input.pauseRequested();
    if (!back && !pause) {
        return;
    }
    using Shortcut = UiButton::Shortcut;
    for (UiButton* button : buttons_) {
        const Shortcut s = button->shortcut;
        // At least one request is set by now, so BackOrPause needs no further test.
        const bool answers =
            s == Shortcut::BackOrPause || (back && s == Shortcut::Back) || (pause && s == Shortcut::Pause);
        if (answers && Reachable(*button)) {
            button->Press();
            // One press per frame; leaving at once also matters because Press may lead to buttons
            // being added or removed, which would upset the loop over `buttons_`.
            return;
        }
    }
}

void UiSystem::FollowTouch(Input* input) {
    const bool began = input->touchBegan();
    const bool held = input->touchHeld();
    const bool ended = input->touchEnded();
    // Only a touch going down, or one held or lifted while a button is pressed, asks what lies under it;
    // that is looked up once for the frame. A touch from a key or a controller lands nowhere in
    // particular: it is the game's, and the keys have the focus for the menus.
    if (began && !input->touchFromPointer()) {
        return;
    }
    // Without a pressed button, a touch that slides onto one later is ignored: it had to go down
    // there.
    if (!began && (pressed_ == nullptr || (!held && !ended))) {
        return;
    }
    if (began) {
        // A pointer in use: the keyboard's focus steps aside.
        DropFocus();
    }
    UiButton* const under = ButtonFor(HitTest(input->touchPosition()));
    if (began) {
        if (pressed_ != nullptr) {
            pressed_->pressed_ = false;
        }
        pressed_ = under;
        if (pressed_ != nullptr) {
            pressed_->pressed_ = true;
        }
    }
    if (pressed_ == nullptr) {
        return;
    }
    // A touch that went down on a button is the button's: the game does not see it (a tap on the pause
    // button makes the runner neither jump nor leave its rescue bubble).
    input->CaptureTouch();
    // Sliding off shows the button released and sliding back shows it pressed again, while
    // `pressed_` keeps the touch tied to it throughout.
    if (held) {
        pressed_->pressed_ = under == pressed_;
    }
    if (ended) {
        UiButton* button = pressed_;
        // Cleared before Press, so whatever the press sets off finds the touch already finished. A
        // touch that begins and ends in the same frame also passes through here and clicks.
        pressed_ = nullptr;
        button->pressed_ = false;
        if (under == button) {
            button->Press();
        }
    }
}

void UiSystem::DrawOverlay(DrawList& list) {
    // What this frame's hooks opened or closed may have covered the focused button.
    KeepFocusOnAButton();
    for (UiButton* b : buttons_) {
        if (UiGraphic* g = b->graphic()) {
            // Disabled outranks pressed, pressed outranks focused. This runs after the focus was
            // settled above, so the tint and the frame mark the same button.
            g->SetTint(!b->interactable ? b->disabledColor
                       : b->pressed_    ? b->pressedColor
                       : b == focused_  ? b->focusedColor
                                        : b->normalColor);
        }
    }
    SortCanvases();
    if (!DrawListsCurrent()) {
        GatherDrawLists();
    }
    for (const CanvasDraw& draw : canvasDraws_) {
        DrawCanvas(draw, list);
    }
    // Over every canvas, so that the focus frame is never hidden by a canvas drawn after the button's.
    DrawFocus(list);
}

// Compares position by position, so a canvas added, removed or reordered also forces a rebuild.
// The stored canvas pointer is only compared here, not followed, as that canvas may have been
// removed. Gather leaves out inactive objects and disabled graphics, so the lists rely on
// hierarchyVersion changing when those states do.
bool UiSystem::DrawListsCurrent() const {
    if (canvasDraws_.size() != sorted_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < sorted_.size(); ++i) {
        const CanvasDraw& draw = canvasDraws_[i];
        if (draw.canvas != sorted_[i].canvas ||
            draw.hierarchyVersion != sorted_[i].canvas->sceneObject().hierarchyVersion()) {
            return false;
        }
    }
    return true;
}

void UiSystem::GatherDrawLists() {
    canvasDraws_.clear();
    drawNodes_.clear();
    drawGraphics_.clear();
    for (const CanvasEntry& e : sorted_) {
        const SceneObject& object = e.canvas->sceneObject();
        const int begin = static_cast<int>(drawNodes_.size());
        Gather(object, -1);
        canvasDraws_.push_back(
            {e.canvas, object.hierarchyVersion(), begin, static_cast<int>(drawNodes_.size())});
    }
    // Placements share their index with `drawNodes_`; DrawCanvas fills them in each frame.
    placements_.resize(drawNodes_.size());
}

void UiSystem::Gather(const SceneObject& object, int parent) {
    // The canvas's own object fills the canvas; below it each element has the rectangle it was given.
    const int index = static_cast<int>(drawNodes_.size());
    const int graphicsBegin = static_cast<int>(drawGraphics_.size());
    for (const auto& b : object.behaviours()) {
        const auto* g = dynamic_cast<const UiGraphic*>(b.get());
        if (g != nullptr && g->isActiveAndEnabled()) {
            drawGraphics_.push_back(g);
        }
    }
    // Pushed before the children are gathered, so parents precede children in the list and this
    // node's graphics form one unbroken range.
    drawNodes_.push_back({&object, parent < 0 ? nullptr : object.GetBehaviour<UiRect>(), parent,
                          graphicsBegin, static_cast<int>(drawGraphics_.size())});
    for (const SceneObject* child : object.children()) {
        if (child->activeSelf()) {
            Gather(*child, index);
        }
    }
}

void UiSystem::DrawCanvas(const CanvasDraw& draw, DrawList& list) {
    const Canvas& canvas = *draw.canvas;
    const UiBox full{{0.0f, 0.0f}, canvas.size()};
    for (int i = draw.nodesBegin; i < draw.nodesEnd; ++i) {
        const DrawNode& node = drawNodes_[static_cast<std::size_t>(i)];
        Placement& placed = placements_[static_cast<std::size_t>(i)];
        if (node.parent < 0) {
            placed = {full, UiSpace{}};
        } else {
            // The parent's index is lower, so its placement for this frame is already done; it is
            // copied and then narrowed to this element.
            placed = placements_[static_cast<std::size_t>(node.parent)];
            LayOutChild(*node.object, node.rect, placed.layout, placed.space);
        }
        for (int g = node.graphicsBegin; g < node.graphicsEnd; ++g) {
            drawGraphics_[static_cast<std::size_t>(g)]->AddDrawItems(list, placed.space.Apply(placed.layout),
                                                                     placed.space, canvas);
        }
    }
}

void UiSystem::DrawFocus(DrawList& list) const {
    Vector2 topLeft, size;
    if (focused_ == nullptr || !ScreenRect(focused_->sceneObject(), topLeft, size)) {
        return;
    }
    // A frame around the focused button, a dark band outside a light one, so it shows on any backdrop.
    const auto frame = [&](float out, float width, Color color) {
        const Vector2 a = topLeft - Vector2{out, out};
        const Vector2 b = topLeft + size + Vector2{out, out};
        const auto band = [&](Vector2 min, Vector2 max) {
            DrawItem& item = list.screen.emplace_back();
            item.color = color;
            item.corners = {min, Vector2{max.x, min.y}, max, Vector2{min.x, max.y}};
        };
        // Top and bottom bands take the full width and the side bands fit between them, so no
        // corner is covered twice.
        band(a, {b.x, a.y + width});
        band({a.x, b.y - width}, b);
        band({a.x, a.y + width}, {a.x + width, b.y - width});
        band({b.x - width, a.y + width}, {b.x, b.y - width});
    };
    // The dark band reaches from 12 to 3 pixels outside the button. The light one, added second,
    // covers 9 to 4, leaving 3 dark pixels outside it and 1 inside.
    frame(12.0f, 9.0f, Color{0.17f, 0.10f, 0.27f, 1.0f});
    frame(9.0f, 5.0f, Color{1.0f, 1.0f, 1.0f, 1.0f});
}

bool UiSystem::ScreenRect(const SceneObject& object, Vector2& topLeft, Vector2& size) const {
    UiBox layout;
    UiSpace space;
    Canvas* canvas = nullptr;
    // The order of the tests matters: `canvas` is followed only after LayoutOf has succeeded. On
    // failure the outputs are left untouched.
    if (!object.activeInHierarchy() || !LayoutOf(object, layout, space, &canvas) ||
        !canvas->isActiveAndEnabled()) {
        return false;
    }
    const std::array<Vector2, 4> corners = canvas->ScreenCorners(space.Apply(layout));
    topLeft = corners[0];
    size = corners[2] - corners[0];
    return true;
}

bool UiSystem::ScreenPointOf(std::string_view path, Vector2& screen) const {
    const SceneObject* object = world_ != nullptr ? world_->Find(path) : nullptr;
    Vector2 topLeft, size;
    if (object == nullptr || !ScreenRect(*object, topLeft, size)) {
        return false;
    }
    screen = topLeft + size * 0.5f;
    return true;
}

// Appends to `out` without clearing it.
void UiSystem::Elements(std::vector<UiElementInfo>& out) const {
    SortCanvases();
    for (const CanvasEntry& e : sorted_) {
        const Canvas& canvas = *e.canvas;
        auto visit = [&](const SceneObject& object, const UiBox& layout, const UiSpace& space, bool active) {
            const bool element = &object == &canvas.sceneObject() ||
                                 object.GetBehaviour<UiRect>() != nullptr ||
                                 object.GetBehaviour<UiGraphic>() != nullptr;
            // Skips only this object's entry; the walk still goes on to its children.
            if (!element) {
                return;
            }
            const std::array<Vector2, 4> corners = canvas.ScreenCorners(space.Apply(layout));
            UiElementInfo info;
            info.object = &object;
            info.active = active;
            info.button = object.GetBehaviour<UiButton>();
            info.text = object.GetBehaviour<UiText>();
            info.screenMin = corners[0];
            info.screenSize = corners[2] - corners[0];
            out.push_back(info);
        };
        WalkCanvas(canvas, true, visit);
    }
}

} // namespace engine
