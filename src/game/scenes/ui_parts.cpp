/*
 * Builds interface pieces out of scene objects and behaviours: an element is a child object
 * carrying a UiRect, and its picture, label or click handling are further behaviours on that same
 * object. The element builders return the UiRect, which the picture, label and button builders
 * then take as their target. A button combines these steps, with the picture and click behaviour
 * on the element itself and the text on a child that fills it.
 */
#include "game/scenes/ui_parts.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/scenes/localized_text.hpp"

namespace game {
namespace {

constexpr engine::Color kButtonInk{0.16f, 0.27f, 0.45f, 1.0f};
constexpr engine::Color kOutline{0.17f, 0.12f, 0.23f, 1.0f};

} // namespace

engine::SceneObject& AddCanvasObject(engine::World& world, std::string_view name, int sortingOrder) {
    engine::SceneObject& object = world.CreateObject(name);
    object.AddBehaviour<engine::Canvas>().sortingOrder = sortingOrder;
    return object;
}

engine::UiRect& AddElement(engine::SceneObject& parent, std::string_view name, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, engine::Vector2 pivot) {
    engine::SceneObject& object = parent.world().CreateObject(name, &parent);
    engine::UiRect& rect = object.AddBehaviour<engine::UiRect>();
    rect.Place(anchor, position, size, pivot);
    return rect;
}

engine::UiRect& AddFill(engine::SceneObject& parent, std::string_view name) {
    engine::SceneObject& object = parent.world().CreateObject(name, &parent);
    engine::UiRect& rect = object.AddBehaviour<engine::UiRect>();
    rect.Stretch();
    return rect;
}

engine::SceneObject& AddInputBlocker(engine::SceneObject& parent) {
    engine::UiRect& blocker = AddFill(parent, "MenuDisabler");
    AddImage(blocker, engine::Sprite{}, engine::Color::Clear());
    blocker.sceneObject().SetActive(false);
    return blocker.sceneObject();
}

engine::UiImage& AddImage(engine::UiRect& element, const engine::Sprite& sprite, engine::Color color) {
    return element.sceneObject().AddBehaviour<engine::UiImage>(sprite, color);
}

engine::UiText& AddLabel(engine::UiRect& element, std::string_view text, float fontSize,
                         engine::Color color) {
    engine::UiText& label = element.sceneObject().AddBehaviour<engine::UiText>(text, fontSize);
    label.bold = true;
    label.outline = true;
    label.outlineColor = kOutline;
    label.color = color;
    // A button's label fills the whole button, so a label that took raycasts would stand between
    // the tap and the button.
    label.raycastTarget = false;
    return label;
}

engine::UiText& AddLocalizedLabel(engine::UiRect& element, std::string_view key, float fontSize,
                                  engine::Color color) {
    engine::UiText& label = AddLabel(element, "", fontSize, color);
    // The text starts out empty because this behaviour, on the same object as the label, holds the
    // key it is looked up by.
    element.sceneObject().AddBehaviour<LocalizedText>().key = std::string(key);
    return label;
}

engine::UiButton& AddButton(engine::UiRect& element, std::string_view labelKey,
                            std::function<void()> onClick) {
    AddImage(element, engine::Sprite::Find("ui", "button_wide"));
    engine::UiButton& button = element.sceneObject().AddBehaviour<engine::UiButton>();
    button.onClick.AddPersistentListener(std::move(onClick));
    engine::UiRect& text = AddFill(element.sceneObject(), "Text");
    // Shifts the text 4 units along y from the stretched placement, so this has to follow AddFill.
    text.anchoredPosition = {0.0f, 4.0f};
    engine::UiText& label = AddLocalizedLabel(text, labelKey, 40.0f, kButtonInk);
    // Undoes the outline that AddLabel switches on; the bold face and the ignored raycasts stay as
    // set there.
    label.outline = false;
    return button;
}

} // namespace game
