/*
 * Shows the text, then leaves the button to a routine that binds its action before the delay and
 * activates it afterwards. Both Initialize forms call TakeParts first, because the routine uses
 * the button and the tutorial manager found there.
 */
#include "game/tutorial/tutorial_pop_up.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/tutorial/tutorial_manager.hpp"

namespace game {

void TutorialPopUp::RemapReferences(const engine::CloneMap& map) {
    popupButton = map.Map(popupButton);
    descriptionText = map.Map(descriptionText);
}

void TutorialPopUp::Initialize(const std::string& description, bool hasEvent) {
    TakeParts(description);
    StartRoutine(EnableButton(hasEvent));
}

void TutorialPopUp::Initialize(const std::string& description, bool hasEvent,
                               std::function<void()> callback) {
    TakeParts(description);
    StartRoutine(EnableButton(hasEvent, std::move(callback)));
}

void TutorialPopUp::TakeParts(const std::string& description) {
    button = popupButton->GetBehaviour<engine::UiButton>();
    tutorialManager = world().FindObjectOfType<TutorialManager>();
    descriptionText->SetText(description);
}

engine::Routine TutorialPopUp::EnableButton(bool hasEvent) {
    if (hasEvent) {
        button->onClick.AddListener([this] { tutorialManager->DismissPopUp(); });
    } else {
        button->onClick.AddListener([this] { DestroyButton(); });
    }
    co_await engine::WaitForSeconds(kButtonDelay);
    popupButton->SetActive(true);
}

engine::Routine TutorialPopUp::EnableButton(bool hasEvent, std::function<void()> callback) {
    if (hasEvent) {
        button->onClick.AddListener([this] { tutorialManager->DismissPopUp(); });
    } else {
        // Nothing here closes the pop-up after the click, so the callback has to destroy it
        // itself.
        button->onClick.AddListener(std::move(callback));
    }
    co_await engine::WaitForSeconds(kButtonDelay);
    popupButton->SetActive(true);
}

// Destroys the whole pop-up, not just its button.
void TutorialPopUp::DestroyButton() {
    world().Destroy(sceneObject());
}

void TutorialPopUp::OnDestroy() {
    // The button is still null if the pop-up is destroyed before Initialize has run.
    if (button != nullptr) {
        button->onClick.RemoveAllListeners();
    }
}

} // namespace game
