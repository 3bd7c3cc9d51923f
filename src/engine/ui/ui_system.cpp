#include "engine/ui/ui_system.hpp"

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_graphic.hpp"
#include "engine/ui/ui_text.hpp"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Visits `object` and its descendants depth first (an element before its children, siblings in order)
// with each one's layout rectangle and space. Inactive branches are skipped unless `everything`.
template <class Visit>
void Walk(const SceneObject& object, const UiBox& layout, const UiSpace& space, bool active, bool everything,
          Visit& visit) {
    visit(object, layout, space, active);
    for (const SceneObject* child : object.children()) {
        if (!everything && !child->activeSelf()) {
            continue;
        }
        UiBox childLayout = layout;
        UiSpace childSpace = space;
        LayOutChild(*child, child->GetBehaviour<UiRect>(), childLayout, childSpace);
        Walk(*child, childLayout, childSpace, active && child->activeSelf(), everything, visit);
    }
}

template <class Visit> void WalkCanvas(const Canvas& canvas, bool everything, Visit& visit) {
    const UiBox full{{0.0f, 0.0f}, canvas.size()};
    Walk(canvas.sceneObject(), full, UiSpace{}, true, everything, visit);
}

} // namespace

UiSystem::UiSystem() {
    canvases_.reserve(16);
    sorted_.reserve(16);
    buttons_.reserve(256);
}

void UiSystem::Attach(World& world) {
    if (world_ != nullptr) {
        return;
    }
    world_ = &world;
    world.Get<Renderer>().AddOverlay(this);
    world.Get<Input>().resolveClick = [this](std::string_view path, Vector2& screen) {
        return ScreenPointOf(path, screen);
    };
}

void UiSystem::Add(Canvas& canvas) {
    Attach(canvas.world());
    canvases_.push_back({&canvas, nextSequence_++});
}

void UiSystem::Remove(Canvas& canvas) {
    std::erase_if(canvases_, [&](const CanvasEntry& e) { return e.canvas == &canvas; });
}

void UiSystem::Add(UiButton& button) {
    Attach(button.world());
    buttons_.push_back(&button);
}

void UiSystem::Remove(UiButton& button) {
    std::erase(buttons_, &button);
    if (pressed_ == &button) {
        pressed_ = nullptr;
    }
}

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
        const Vector2 p = e.canvas->ScreenToCanvas(screen);
        auto visit = [&](const SceneObject& object, const UiBox& layout, const UiSpace& space, bool) {
            for (const auto& b : object.behaviours()) {
                const auto* g = dynamic_cast<const UiGraphic*>(b.get());
                if (g != nullptr && g->raycastTarget && g->isActiveAndEnabled() &&
                    space.Apply(layout).Contains(p)) {
                    hit = &object;
                }
            }
        };
        WalkCanvas(*e.canvas, false, visit);
    }
    return const_cast<SceneObject*>(hit);
}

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
    const bool began = input->touchBegan();
    const bool held = input->touchHeld();
    const bool ended = input->touchEnded();
    // Only a touch going down, or one held or lifted while a button is pressed, asks what lies under it;
    // that is looked up once for the frame.
    if (!began && (pressed_ == nullptr || (!held && !ended))) {
        return;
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
    if (held) {
        pressed_->pressed_ = under == pressed_;
    }
    if (ended) {
        UiButton* button = pressed_;
        pressed_ = nullptr;
        button->pressed_ = false;
        if (under == button) {
            button->Press();
        }
    }
}

void UiSystem::DrawOverlay(DrawList& list) {
    for (UiButton* b : buttons_) {
        if (UiGraphic* g = b->graphic()) {
            g->SetTint(!b->interactable ? b->disabledColor : b->pressed_ ? b->pressedColor : b->normalColor);
        }
    }
    SortCanvases();
    for (const CanvasEntry& e : sorted_) {
        const Canvas& canvas = *e.canvas;
        auto visit = [&](const SceneObject& object, const UiBox& layout, const UiSpace& space, bool) {
            for (const auto& b : object.behaviours()) {
                const auto* g = dynamic_cast<const UiGraphic*>(b.get());
                if (g != nullptr && g->isActiveAndEnabled()) {
                    g->AddDrawItems(list, space.Apply(layout), space, canvas);
                }
            }
        };
        WalkCanvas(canvas, false, visit);
    }
}

bool UiSystem::ScreenRect(const SceneObject& object, Vector2& topLeft, Vector2& size) const {
    UiBox layout;
    UiSpace space;
    Canvas* canvas = nullptr;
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

void UiSystem::Elements(std::vector<UiElementInfo>& out) const {
    SortCanvases();
    for (const CanvasEntry& e : sorted_) {
        const Canvas& canvas = *e.canvas;
        auto visit = [&](const SceneObject& object, const UiBox& layout, const UiSpace& space, bool active) {
            const bool element = &object == &canvas.sceneObject() ||
                                 object.GetBehaviour<UiRect>() != nullptr ||
                                 object.GetBehaviour<UiGraphic>() != nullptr;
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
