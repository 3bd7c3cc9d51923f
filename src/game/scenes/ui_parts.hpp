#pragma once
// Small builders for the user interface of the front-end scenes: an element placed in its parent, a
// picture, a label (fixed or looked up in the language table), a button with its label.

#include "engine/core/math.hpp"
#include "engine/render/sprite.hpp"

#include <functional>
#include <string_view>

namespace engine {
class SceneObject;
class UiButton;
class UiImage;
class UiRect;
class UiText;
class World;
} // namespace engine

namespace game {

// A canvas object at the scene root (or under `parent`).
engine::SceneObject& AddCanvasObject(engine::World& world, std::string_view name, int sortingOrder = 0);
// An element anchored at `anchor` of its parent, its pivot `position` from there, `size` large.
engine::UiRect& AddElement(engine::SceneObject& parent, std::string_view name, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size,
                           engine::Vector2 pivot = {0.5f, 0.5f});
// An element that fills its parent.
engine::UiRect& AddFill(engine::SceneObject& parent, std::string_view name);
// A clear picture over everything `parent` holds, inactive until a transition makes it take every tap.
engine::SceneObject& AddInputBlocker(engine::SceneObject& parent);
engine::UiImage& AddImage(engine::UiRect& element, const engine::Sprite& sprite,
                          engine::Color color = engine::Color::White());
// A bold, outlined label that lets taps through.
engine::UiText& AddLabel(engine::UiRect& element, std::string_view text, float fontSize,
                         engine::Color color = engine::Color::White());
// A label whose text is the language table's `key`, looked up each time it is shown.
engine::UiText& AddLocalizedLabel(engine::UiRect& element, std::string_view key, float fontSize,
                                  engine::Color color = engine::Color::White());
// A wide button picture with a label in the middle, clicked into `onClick`.
engine::UiButton& AddButton(engine::UiRect& element, std::string_view labelKey,
                            std::function<void()> onClick);

} // namespace game
