/*
 * Builds the start-up scene in one pass: the objects that last the whole run, then a camera, then
 * one canvas with the backdrop, the title, the runner and the loading bar. The helpers leave their
 * parts in a starting state (title at zero scale, runner off to the left, bar at zero width) and
 * return what has to be driven later. BuildSplashScene stores these in the scene controller, which
 * is why that controller is made before the picture it works on.
 */
#include "game/scenes/splash_scene.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/audio_manager_content.hpp"
#include "game/core/game_controller.hpp"
#include "game/core/save_notice.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/scenes/level_loader_template.hpp"
#include "game/scenes/splash_background_content.hpp"
#include "game/scenes/ui_parts.hpp"
#include "game/services/ad_manager.hpp"

namespace game {
namespace {

// The splash screen clears from the sky colour of its backdrop.
constexpr engine::Color kSplashSky{0.45f, 0.71f, 0.93f, 1.0f};
constexpr engine::Color kTitlePlate{0.96f, 0.55f, 0.30f, 1.0f};

void AddCamera(engine::World& world) {
    engine::SceneObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.SetPosition({0.0f, 0.0f, -10.0f});
    camera.AddBehaviour<engine::Camera>().backgroundColor = kSplashSky;
}

// The title on its plate, which pops in when the splash opens.
engine::Animator& AddSplashPicture(engine::SceneObject& canvas) {
    engine::UiRect& picture =
        AddElement(canvas, "SplashPicture", {0.5f, 0.5f}, {0.0f, 120.0f}, {720.0f, 220.0f});
    AddImage(picture, engine::Sprite::Find("splash", "title_plate"), engine::Color::White());
    // Placed from the plate's centre: the title covers -31 to 79 and the subtitle -90 to -34, so
    // the lines stay 3 units apart and inside the plate's half height of 110.
    engine::UiRect& title =
        AddElement(picture.sceneObject(), "Title", {0.5f, 0.5f}, {0.0f, 24.0f}, {680.0f, 110.0f});
    AddLabel(title, "Seasons Run", 92.0f);
    engine::UiRect& subtitle =
        AddElement(picture.sceneObject(), "Subtitle", {0.5f, 0.5f}, {0.0f, -62.0f}, {640.0f, 56.0f});
    AddLocalizedLabel(subtitle, "yearroundtrip", 36.0f, {1.0f, 0.95f, 0.80f, 1.0f});
    // Zero width and height hide the plate until its animator scales it up; the title and subtitle
    // are its children and grow with it.
    picture.sceneObject().SetLocalScale({0.0f, 0.0f, 1.0f});
    return picture.sceneObject().AddBehaviour<engine::Animator>(engine::AnimatorController::Load("splash"));
}

// The runner, waiting off screen until it dashes in.
engine::Animator& AddSplashCharacter(engine::SceneObject& canvas) {
    // The pivot is the picture's bottom middle, so it covers -916 to -724 from the middle of the
    // screen, left of the edge at -640 on a canvas 1280 units wide.
    engine::UiRect& character = AddElement(canvas, "SplashCharacter", {0.5f, 0.0f}, {-820.0f, 190.0f},
                                           {192.0f, 192.0f}, {0.5f, 0.0f});
    AddImage(character, engine::Sprite::Find("runner", "idle_0")).preserveAspect = true;
    return character.sceneObject().AddBehaviour<engine::Animator>(
        engine::AnimatorController::Load("splash_character"));
}

// The start-up bar; its fill grows from the left.
engine::UiRect& AddStartUpBar(engine::SceneObject& canvas) {
    engine::UiRect& back = AddElement(canvas, "LoaderBack", {0.5f, 0.0f}, {0.0f, 150.0f}, {520.0f, 48.0f});
    AddImage(back, engine::Sprite::Find("ui", "bar_back"));
    // Anchor and pivot both sit at the left middle, so a change of width moves only the right end.
    // The offset of 4 and the height of 40 leave a rim of 4 units inside the 48-unit-high back.
    engine::UiRect& fill =
        AddElement(back.sceneObject(), "Loader", {0.0f, 0.5f}, {4.0f, 0.0f}, {0.0f, 40.0f}, {0.0f, 0.5f});
    AddImage(fill, engine::Sprite::Find("ui", "bar_fill"));
    return fill;
}

} // namespace

void BuildSplashScene(engine::World& world) {
    // The persistent objects of the whole run, first of all the settings and the language table.
    world.CreateObject("GameController").AddBehaviour<GameController>();
    world.CreateObject("SaveNotice").AddBehaviour<SaveNotice>();
    AddAudioManager(world);
    world.CreateObject("AdManager").AddBehaviour<AdManager>();
    SceneController& controller = world.CreateObject("SceneController").AddBehaviour<SceneController>();

    // Must come before the backdrop, whose stripes are laid from the top of this camera's view.
    AddCamera(world);
    engine::SceneObject& canvas = AddCanvasObject(world, "Canvas");
    BuildSplashBackground(world, canvas);
    controller.splashAnimator = &AddSplashPicture(canvas);
    controller.splashCharanimator = &AddSplashCharacter(canvas);
    controller.loaderObject = &AddStartUpBar(canvas);
    controller.loaderInitialSize = 0.0f;
    // The back's 520 units less the rim of 4 at each end; change it together with the sizes in
    // AddStartUpBar.
    controller.loaderFullSize = 512.0f;
    controller.levelLoaderPrefab = BuildLevelLoaderTemplate(world);
}

} // namespace game
