#pragma once
// The tutorial's pop-up, on the root of its object template: it shows its instruction at once and its
// button a quarter of a second later, so that a tap made while the pop-up appears cannot answer it. The
// button answers the tutorial point, runs the action it was given, or just closes the pop-up.

#include "engine/core/behaviour.hpp"

#include <functional>
#include <string>

namespace engine {
class UiButton;
class UiText;
} // namespace engine

namespace game {

class TutorialManager;

class TutorialPopUp : public engine::BehaviourOf<TutorialPopUp> {
public:
    static constexpr float kButtonDelay = 0.25f;

    // The object carrying the pop-up's button; inactive in the template.
    engine::SceneObject* popupButton = nullptr;

private:
    engine::UiButton* button = nullptr;
    TutorialManager* tutorialManager = nullptr;

public:
    engine::UiText* descriptionText = nullptr;

    // With `hasEvent` the button answers the tutorial point (DismissPopUp); without, it closes the pop-up.
    void Initialize(const std::string& description, bool hasEvent);
    // Without `hasEvent` the button runs `callback`.
    void Initialize(const std::string& description, bool hasEvent, std::function<void()> callback);

    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Routine EnableButton(bool hasEvent);
    engine::Routine EnableButton(bool hasEvent, std::function<void()> callback);
    void DestroyButton();
    void TakeParts(const std::string& description);
};

} // namespace game
