/*
 * Runs a button's click listeners and registers the button with the UiSystem while it is enabled.
 * Press checks the button's state before it invokes onClick; the event itself checks nothing.
 */
#include "engine/ui/ui_button.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/ui_graphic.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void ButtonClickedEvent::Invoke() {
    // A listener may add persistent listeners; those run from the next click.
    const std::size_t count = persistent_.size();
    for (std::size_t i = 0; i < count; ++i) {
        persistent_[i]();
    }
    runtime_.Raise();
}

// Leaves out onClick and pressed_, so the copy starts unpressed. Its targetGraphic still points to
// the source's graphic until RemapReferences maps it.
UiButton::UiButton(const UiButton& o)
    : BehaviourOf(o), interactable(o.interactable), shortcut(o.shortcut), focusable(o.focusable),
      normalColor(o.normalColor), pressedColor(o.pressedColor), disabledColor(o.disabledColor),
      focusedColor(o.focusedColor), targetGraphic(o.targetGraphic) {}

void UiButton::RemapReferences(const CloneMap& map) {
    targetGraphic = map.Map(targetGraphic);
}

UiGraphic* UiButton::graphic() const {
    return targetGraphic != nullptr ? targetGraphic : sceneObject().GetBehaviour<UiGraphic>();
}

void UiButton::Press() {
    if (isActiveAndEnabled() && interactable) {
        onClick.Invoke();
    }
}

void UiButton::OnEnable() {
    world().Get<UiSystem>().Add(*this);
}

void UiButton::OnDisable() {
    // Cleared here so that a button disabled in mid-press does not come back pressed.
    pressed_ = false;
    if (UiSystem* ui = world().Find<UiSystem>()) {
        ui->Remove(*this);
    }
}

} // namespace engine
