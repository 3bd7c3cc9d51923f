/*
 * Creates the camera, the canvas with its backdrop and the two menus, then gives each menu the
 * root object of the other.
 */
#include "game/scenes/main_menu_scene.hpp"

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/frontend/level_selection.hpp"
#include "game/frontend/main_menu_controller.hpp"
#include "game/scenes/level_map_content.hpp"
#include "game/scenes/main_menu_content.hpp"
#include "game/scenes/ui_parts.hpp"

namespace game {
namespace {

constexpr engine::Color kMenuSky{0.45f, 0.71f, 0.93f, 1.0f};
} // namespace

void BuildMainMenuScene(engine::World& world) {
    engine::SceneObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.SetPosition({0.0f, 0.0f, -10.0f});
    camera.AddBehaviour<engine::Camera>().backgroundColor = kMenuSky;

    engine::SceneObject& canvas = AddCanvasObject(world, "Canvas");
    // Added first, so that both menus are drawn over it.
    AddImage(AddFill(canvas, "Background"), engine::Sprite::Picture("bg_menu"));
    MainMenuController& mainMenu = BuildMainMenu(canvas);
    LevelSelection& levelSelection = BuildLevelMap(canvas);
    // The links wait until both builders have returned, because each one knows only its own menu.
    mainMenu.levelSelectionMenu = levelSelection.levelSelectionMenu;
    levelSelection.mainMenu = mainMenu.mainMenuObject;
}

} // namespace game
