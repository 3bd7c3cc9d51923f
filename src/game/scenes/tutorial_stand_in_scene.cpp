/*
 * Builds a static screen in one call: a camera with a sky-blue background, then a canvas holding a
 * full-size picture, a panel with two localized labels, and a round back button. Parents come
 * first, because each helper needs the object its new element hangs under. Afterwards the one
 * piece of behaviour wired up here is the button's listener, which asks the scene controller for
 * the main menu.
 */
#include "game/scenes/tutorial_stand_in_scene.hpp"

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/scenes/ui_parts.hpp"

namespace game {
namespace {

constexpr engine::Color kSky{0.50f, 0.79f, 0.96f, 1.0f};
constexpr engine::Color kPanel{0.30f, 0.42f, 0.66f, 0.92f};

} // namespace

void BuildTutorialStandInScene(engine::World& world) {
    engine::SceneObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.SetPosition({0.0f, 0.0f, -10.0f});
    camera.AddBehaviour<engine::Camera>().backgroundColor = kSky;

    engine::SceneObject& canvas = AddCanvasObject(world, "Canvas");
    AddImage(AddFill(canvas, "Background"), engine::Sprite::Picture("bg_spring"));
    engine::UiRect& panel = AddElement(canvas, "Panel", {0.5f, 0.5f}, {0.0f, 40.0f}, {720.0f, 300.0f});
    AddImage(panel, engine::Sprite::Find("ui", "panel"), kPanel).raycastTarget = false;
    engine::UiRect& title =
        AddElement(panel.sceneObject(), "Title", {0.5f, 1.0f}, {0.0f, -80.0f}, {660.0f, 90.0f});
    AddLocalizedLabel(title, "tutorial", 64.0f, {1.0f, 0.83f, 0.25f, 1.0f});
    engine::UiRect& welcome =
        AddElement(panel.sceneObject(), "Welcome", {0.5f, 0.5f}, {0.0f, -40.0f}, {640.0f, 120.0f});
    AddLocalizedLabel(welcome, "tut0", 34.0f);

    // Anchored to the top left corner: the centre is 72 in and 64 down, so the 100-unit square
    // leaves 22 units at the left and 14 above.
    engine::UiRect& back = AddElement(canvas, "Back", {0.0f, 1.0f}, {72.0f, -64.0f}, {100.0f, 100.0f});
    AddImage(back, engine::Sprite::Find("ui", "button_round"));
    engine::UiRect& icon = AddElement(back.sceneObject(), "Icon", {0.5f, 0.5f}, {0.0f, 2.0f}, {64.0f, 64.0f});
    // The icon covers the middle of the round picture; with raycasts off, a tap there reaches the
    // object that carries the button.
    AddImage(icon, engine::Sprite::Find("ui", "icon_back")).raycastTarget = false;
    engine::UiButton& button = back.sceneObject().AddBehaviour<engine::UiButton>();
    // The controller is looked up at the click, not now, so it may be created after this scene is
    // built, but it must exist by then.
    button.onClick.AddPersistentListener(
        [&world] { world.FindObjectOfType<SceneController>()->LoadSceneSingle("MainMenuScene", false); });
    button.shortcut = engine::UiButton::Shortcut::Back;
}

} // namespace game
