#include "game/scenes/main_menu_scene.hpp"

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/scenes/ui_parts.hpp"
#include "game/services/ad_manager.hpp"

#include <string>

namespace game {
namespace {

constexpr engine::Color kMenuSky{0.45f, 0.71f, 0.93f, 1.0f};
constexpr engine::Color kHeading{1.0f, 0.83f, 0.25f, 1.0f};

// Switches from one menu to the other, as the real menus' slide will.
void SwitchMenu(engine::World& world, const char* from, const char* to) {
    engine::SceneObject* canvas = world.Find("Canvas");
    canvas->FindChild(from)->SetActive(false);
    canvas->FindChild(to)->SetActive(true);
}

void BuildMainMenu(engine::World& world, engine::SceneObject& canvas) {
    engine::UiRect& menu = AddFill(canvas, "MainMenu");
    menu.sceneObject().SetActive(false);
    engine::UiRect& title =
        AddElement(menu.sceneObject(), "Title", {0.5f, 0.5f}, {0.0f, 170.0f}, {900.0f, 120.0f});
    AddLabel(title, "Seasons Run", 96.0f);
    engine::UiRect& play =
        AddElement(menu.sceneObject(), "Play", {0.5f, 0.5f}, {0.0f, 0.0f}, {384.0f, 112.0f});
    AddButton(play, "play", [&world] { SwitchMenu(world, "MainMenu", "LevelSelectionMenu"); });
    engine::UiRect& video =
        AddElement(menu.sceneObject(), "WatchVideo", {0.5f, 0.5f}, {0.0f, -130.0f}, {384.0f, 112.0f});
    AddButton(video, "watchvideo", [] {
        if (AdManager::instance != nullptr) {
            AdManager::instance->ShowRewardBasedVideo();
        }
    });
}

// One row per act: its title and its four levels.
void BuildLevelSelectionMenu(engine::World& world, engine::SceneObject& canvas) {
    engine::UiRect& menu = AddFill(canvas, "LevelSelectionMenu");
    menu.sceneObject().SetActive(false);
    engine::UiRect& heading =
        AddElement(menu.sceneObject(), "Heading", {0.5f, 1.0f}, {0.0f, -60.0f}, {900.0f, 80.0f});
    AddLocalizedLabel(heading, "chooselevel", 56.0f, kHeading);
    for (int act = 1; act <= 4; ++act) {
        const float y = 170.0f - static_cast<float>(act - 1) * 110.0f;
        engine::UiRect& actTitle = AddElement(menu.sceneObject(), "Act" + std::to_string(act), {0.5f, 0.5f},
                                              {-330.0f, y}, {300.0f, 90.0f});
        AddLocalizedLabel(actTitle, "act" + std::to_string(act), 44.0f).alignment =
            engine::TextAlignment::MiddleRight;
        for (int level = 1; level <= 4; ++level) {
            const std::string code = std::to_string(act) + std::to_string(level);
            engine::UiRect& button =
                AddElement(menu.sceneObject(), "Level" + code, {0.5f, 0.5f},
                           {-100.0f + static_cast<float>(level - 1) * 110.0f, y}, {96.0f, 96.0f});
            AddImage(button, engine::Sprite::Find("ui", "level_button"));
            button.sceneObject().AddBehaviour<engine::UiButton>().onClick.AddPersistentListener(
                [&world, act, level, code] {
                    SceneController::currentAct = act;
                    SceneController::currentLevel = level;
                    world.FindObjectOfType<SceneController>()->LoadLevelAsycn("Level" + code);
                });
            AddLabel(AddFill(button.sceneObject(), "Text"), std::to_string(act) + "-" + std::to_string(level),
                     34.0f);
        }
    }
    engine::UiRect& back =
        AddElement(menu.sceneObject(), "Back", {0.0f, 1.0f}, {90.0f, -60.0f}, {112.0f, 112.0f});
    AddImage(back, engine::Sprite::Find("ui", "button_round"));
    back.sceneObject().AddBehaviour<engine::UiButton>().onClick.AddPersistentListener(
        [&world] { SwitchMenu(world, "LevelSelectionMenu", "MainMenu"); });
    engine::UiRect& icon = AddElement(back.sceneObject(), "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, {60.0f, 60.0f});
    AddImage(icon, engine::Sprite::Find("ui", "icon_back")).raycastTarget = false;
}

} // namespace

void BuildMainMenuScene(engine::World& world) {
    engine::SceneObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.SetPosition({0.0f, 0.0f, -10.0f});
    camera.AddBehaviour<engine::Camera>().backgroundColor = kMenuSky;

    engine::SceneObject& canvas = AddCanvasObject(world, "Canvas");
    AddImage(AddFill(canvas, "Background"), engine::Sprite::Picture("bg_menu"));
    BuildMainMenu(world, canvas);
    BuildLevelSelectionMenu(world, canvas);
}

} // namespace game
