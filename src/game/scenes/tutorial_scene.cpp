/*
 * Turns the tutorial's level file into a playable scene. TutorialSceneDefinition gives the engine
 * the file's path, the builders for its object kinds, a check of the map and BuildTutorialExtras,
 * which adds what the file does not place: camera, backdrop, runner, effects, managers and
 * interface. The extras look up the start marker and the tutorial points among the scene's
 * objects, so those must exist by then. The points and their text keys end up in TutorialManager,
 * which also receives the pop-up parts and is called by the back button.
 */
#include "game/scenes/tutorial_scene.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/tile_map_renderer.hpp"
#include "engine/tilemap/level_scene.hpp"
#include "engine/tilemap/object_kind_registry.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/level/camera_follow.hpp"
#include "game/level/enemy.hpp"
#include "game/level/level_tile_map_manager_tutorial.hpp"
#include "game/physics/layers.hpp"
#include "game/scenes/backdrop.hpp"
#include "game/scenes/level_pickups.hpp"
#include "game/scenes/level_scenes.hpp"
#include "game/scenes/runner_object.hpp"
#include "game/scenes/ui_parts.hpp"
#include "game/tutorial/enemy_tutorial_movement.hpp"
#include "game/tutorial/player_tutorial_input.hpp"
#include "game/tutorial/tutorial_manager.hpp"
#include "game/tutorial/tutorial_pop_up.hpp"

#include <algorithm>

namespace game {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::TiledObject;
using engine::Vector2;

constexpr const char* kLevelPath = "levels/TutorialScene.tmx";
// Shared by the registry, the map check and the search for points, so that all three mean the same
// objects.
constexpr const char* kPointKind = "TutorialPoint";
// The tutorial script's seven points.
constexpr std::size_t kPointCount = 7;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Color kPanel{0.30f, 0.42f, 0.66f, 0.95f};
constexpr Color kBackButton{1.0f, 0.76f, 0.25f, 1.0f};

// Serves kinds that are bare markers: they get no picture or behaviour, and only their position is
// read later, as the runner's start or to order the points.
void BuildStandingObject(SceneObject& object, const TiledObject& o) {
    object.SetPosition(o.Feet());
}

void BuildTutorialEnemyKind(SceneObject& object, const TiledObject& o) {
    object.SetPosition(o.Feet());
    BuildTutorialEnemy(object);
}

// Unlike the standing kinds, pick-ups are not moved to the file object's feet here; the record
// goes unused.
void BuildCoinKind(SceneObject& object, const TiledObject&) {
    BuildCoin(object);
}

void BuildSupriseBoxKind(SceneObject& object, const TiledObject&) {
    BuildSupriseBox(object);
}

// Keeps a point and its text key together while sorting. The pointer does not own the object,
// which belongs to the world.
struct PointEntry {
    SceneObject* point;
    std::string description;
};

// The tutorial points of the level file with their keys, in the order the runner meets them (by x).
std::vector<PointEntry> TutorialPointsOf(engine::World& world, const engine::TiledMap& map) {
    std::vector<PointEntry> points;
    for (const engine::TiledLayer& layer : map.layers) {
        if (layer.isTiles) {
            continue;
        }
        // The layer's scene object holds its objects as children, in file order.
        SceneObject* parent = world.Find(layer.objects.name);
        // One index reads both the file's object and the layer's child, so nothing may be
        // inserted, removed or reordered under the layer before this runs. A layer without a scene
        // object is passed over.
        for (std::size_t i = 0; parent != nullptr && i < layer.objects.objects.size(); ++i) {
            const TiledObject& o = layer.objects.objects[i];
            if (o.kind == kPointKind && static_cast<int>(i) < parent->childCount()) {
                points.push_back({parent->GetChild(static_cast<int>(i)), o.String("description")});
            }
        }
    }
    // Stable, so points at the same x keep the file's order: x values 30, 12, 12 become 12, 12, 30
    // with the two twelves as they stood.
    std::stable_sort(points.begin(), points.end(), [](const PointEntry& a, const PointEntry& b) {
        return a.point->position().x < b.point->position().x;
    });
    return points;
}

// The pop-up: a panel over the middle of the screen with the instruction in large letters and, a quarter
// of a second later, its button. It springs up as it opens.
engine::ObjectTemplate PopUpTemplate(engine::World& world) {
    engine::ObjectTemplate popUp = world.CreateTemplate("TutorialPopUp");
    SceneObject& root = *popUp.root();
    root.AddBehaviour<engine::UiRect>().Place(kCentre, {0.0f, 60.0f}, {960.0f, 400.0f});
    root.AddBehaviour<engine::UiImage>(engine::Sprite::Find("ui", "panel"), kPanel);
    root.AddBehaviour<engine::Animator>(engine::AnimatorController::Load("tutorial_pop_up"));

    // Four lines of the longest instruction fit above the button.
    engine::UiRect& text = AddElement(root, "Description", {0.5f, 1.0f}, {0.0f, -140.0f}, {860.0f, 220.0f});
    engine::UiText& description = AddLabel(text, "", 40.0f);

    // Covers 18 to 114 units above the panel's bottom, which is 286 to 382 below its top. The text
    // ends 250 below the top, leaving 36 units between them.
    engine::UiRect& button = AddElement(root, "Button", {0.5f, 0.0f}, {0.0f, 66.0f}, {300.0f, 96.0f});
    // The click has no action of its own in the template; the button's object is handed to the
    // TutorialPopUp behaviour below.
    AddButton(button, "gotit", [] {});
    // Inactive from the start, so that the pop-up opens with the instruction alone.
    button.sceneObject().SetActive(false);

    auto& behaviour = root.AddBehaviour<TutorialPopUp>();
    behaviour.popupButton = &button.sceneObject();
    behaviour.descriptionText = &description;
    return popUp;
}

// The touch icon: the tap alert's pulsing hand with its words, below the middle of the screen.
engine::ObjectTemplate TouchIconTemplate(engine::World& world) {
    engine::ObjectTemplate icon = world.CreateTemplate("TouchIcon");
    SceneObject& root = *icon.root();
    root.AddBehaviour<engine::UiRect>().Place(kCentre, {0.0f, -20.0f}, {150.0f, 150.0f});
    // Not a target for taps, so the picture does not catch the tap it asks for.
    root.AddBehaviour<engine::UiImage>(engine::Sprite::Find("items", "touch_alert_0")).raycastTarget = false;
    root.AddBehaviour<engine::Animator>(engine::AnimatorController::Load("touch_alert"));
    // Measured from the icon's centre, the words cover 80 to 144 units above it; the icon itself
    // ends at 75, so the two do not overlap.
    AddLocalizedLabel(AddElement(root, "Text", kCentre, {0.0f, 112.0f}, {640.0f, 64.0f}), "taptocontinue",
                      44.0f);
    return icon;
}

// Runs with the map already read and its objects in the world. The manager is created before the
// points are collected and the interface is built, because both are attached to it.
void BuildTutorialExtras(engine::World& world, const engine::TiledMap& map) {
    // The fallback for a level file without a "PlayerStart", so the runner still has a place to
    // stand.
    engine::Vector3 start{5.0f, 3.0f, 0.0f};
    if (SceneObject* marker = world.Find("PlayerStart")) {
        start = marker->position();
    }

    auto& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    // Only x follows the start; the height is fixed, wherever the marker stands.
    camera.SetPosition({start.x, 6.2f, -10.0f});
    auto& lens = camera.AddBehaviour<engine::Camera>();
    lens.orthographicSize = 5.625f;
    lens.backgroundColor = {0.62f, 0.84f, 0.96f, 1.0f};
    // The play field shows whole above the banner: under it a pit's bottom or a falling runner is lost.
    lens.clearOfBanner = true;
    camera.AddBehaviour<CameraFollow>().followScreenXRatio = 0.3f;

    BuildBackdrop(world, "spring");
    BuildTutorialRunner(world, start);
    BuildPickupEffects(world);
    world.CreateObject("TileMapManager").AddBehaviour<LevelTileMapManagerTutorial>();

    auto& manager = world.CreateObject("TutorialManager").AddBehaviour<TutorialManager>();
    // Both lists grow in the same step, so the same index in each belongs to one point; keep them
    // equally long.
    for (PointEntry& entry : TutorialPointsOf(world, map)) {
        manager.tutorialPoints.push_back(entry.point);
        // The entries live in a temporary list that lasts just for this loop, so the text can be
        // moved out instead of copied.
        manager.tutorialDescriptions.push_back(std::move(entry.description));
    }
    BuildTutorialInterface(world, manager);
}

} // namespace

// Leaves the position alone: the caller stands the object with its feet at its origin, as
// BuildTutorialEnemyKind does.
void BuildTutorialEnemy(SceneObject& object) {
    object.SetLayer(layers::kEnemy);
    object.SetTag("Enemy");
    auto& box = object.AddBehaviour<engine::BoxCollider>();
    box.size = {0.8f, 0.7f};
    // Half the box's height, so the collider runs from the feet at 0 up to 0.7 instead of reaching
    // below the ground.
    box.offset = {0.0f, 0.35f};
    // Below the runner picture's 10, so the runner is drawn in front where they overlap.
    object.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Find("enemies", "walker_0")).sortingOrder = 8;
    object.AddBehaviour<engine::Animator>(engine::AnimatorController::Load("walker"));
    // Type 0 is the walker that can be stomped; other types are the deadly standing ones.
    object.AddBehaviour<Enemy>().enemyType = 0;
    auto& walker = object.AddBehaviour<EnemyTutorialMovement>();
    // Wider than a frame's step (2.5 / 60): a face that has just touched a wall never has its ray start
    // inside it, so the touch is always seen.
    walker._skinWidth = 0.05f;
    // The walker is itself on the enemies' layer, so this mask lets its movement meet other
    // enemies as well as walls and one-way platforms.
    walker.movementMask = engine::LayerMask::Layer(layers::kGround) |
                          engine::LayerMask::Layer(layers::kEnemy) |
                          engine::LayerMask::Layer(layers::kOneWay);
}

// Fills the manager's four interface fields. The back button's listener keeps a reference to
// `manager`, so the manager must live as long as the button can be pressed.
void BuildTutorialInterface(engine::World& world, TutorialManager& manager) {
    SceneObject& canvas = AddCanvasObject(world, "Canvas");

    // The way back, for a player who has finished the tutorial before.
    engine::UiRect& back = AddElement(canvas, "BackButton", {0.0f, 1.0f}, {110.0f, -70.0f}, {90.0f, 90.0f});
    AddImage(back, engine::Sprite::Find("ui", "button_round"), kBackButton);
    // The icon takes no taps itself, so a tap in the middle still reaches the round button under
    // it.
    AddImage(AddElement(back.sceneObject(), "Icon", kCentre, {0.0f, 2.0f}, {56.0f, 56.0f}),
             engine::Sprite::Find("ui", "icon_back"))
        .raycastTarget = false;
    engine::UiButton& button = back.sceneObject().AddBehaviour<engine::UiButton>();
    button.onClick.AddPersistentListener([&manager] { manager.ReturnToMainMenu(); });
    // Escape or a controller's B goes back too, while the button is offered; the keys' focus never lands
    // on it during the run, so that the jump keys (Up, a controller's A) never press it.
    button.shortcut = engine::UiButton::Shortcut::Back;
    button.focusable = false;

    // A layer of its own filling the canvas, so that pop-ups are placed against the whole screen
    // and stay apart from the back button.
    manager.popUpParent = &AddFill(canvas, "PopUps").sceneObject();
    manager.popUpPrefab = PopUpTemplate(world);
    manager.touchIconPrefab = TouchIconTemplate(world);
    // The whole object, so that switching it off takes the icon along with the button.
    manager.backButton = &back.sceneObject();
}

// The shared body plus the tutorial's own input behaviour. BuildRunner's dust emitters and bubble
// burst are not made here.
engine::SceneObject& BuildTutorialRunner(engine::World& world, engine::Vector3 feet) {
    SceneObject& runner = BuildRunnerBody(world, feet);
    auto& input = runner.AddBehaviour<PlayerTutorialInput>();
    // The same constants as the level runner's, so a jump learned here carries over: 3.2 units
    // when held, 1.2 when tapped.
    input.maxJumpHeight = kRunnerMaxJumpHeight;
    input.minJumpHeight = kRunnerMinJumpHeight;
    input.timeToApex = kRunnerTimeToApex;
    // Dereferenced without a test because BuildRunnerBody adds an Animator to every runner it
    // makes.
    auto& animator = *runner.GetBehaviour<engine::Animator>();
    // The names must match the run clip's events. The handlers hold a reference to the input
    // behaviour, which sits on the same object as the animator.
    animator.AddEventHandler("OnFootStepLeft", [&input] { input.OnFootStepLeft(); });
    animator.AddEventHandler("OnFootStepRight", [&input] { input.OnFootStepRight(); });
    return runner;
}

std::shared_ptr<const engine::ObjectKindRegistry> TutorialObjectKinds() {
    // Built on the first call and shared by later ones; it is const, so a kind can be added only
    // inside this initialiser.
    static const std::shared_ptr<const engine::ObjectKindRegistry> kinds = [] {
        auto r = std::make_shared<engine::ObjectKindRegistry>();
        r->Add("PlayerStart", BuildStandingObject);
        // Declares the text property that CheckTutorialPoints tests and TutorialPointsOf reads;
        // the name must stay the same in all three.
        r->Add(kPointKind, BuildStandingObject).String("description");
        r->Add("Enemy", BuildTutorialEnemyKind);
        r->Add("Coin", BuildCoinKind);
        r->Add("SupriseBox", BuildSupriseBoxKind);
        // Tile layers are drawn by the level scenes' own function, so the tutorial's ground looks
        // and behaves like theirs.
        r->OnTileLayer(AddTileRenderer);
        return r;
    }();
    return kinds;
}

// Returns an empty text when the map is fit, else the first problem found. A point without a
// description is reported before a wrong count, since the count is compared only after every layer
// has been read.
std::string CheckTutorialPoints(const engine::TiledMap& map) {
    std::size_t count = 0;
    for (const engine::TiledLayer& layer : map.layers) {
        if (layer.isTiles) {
            continue;
        }
        for (const TiledObject& o : layer.objects.objects) {
            if (o.kind != kPointKind) {
                continue;
            }
            if (o.String("description").empty()) {
                return map.path + ": tutorial point " + std::to_string(o.id) +
                       " has no \"description\": its pop-up would have no instruction";
            }
            // Counts across all object layers together, so the points may be spread over several.
            ++count;
        }
    }
    // The count must match exactly: six points fail, and so do eight.
    if (count != kPointCount) {
        return map.path + ": " + std::to_string(count) + " tutorial points; the tutorial's script needs " +
               std::to_string(kPointCount);
    }
    return {};
}

engine::SceneDefinition TutorialSceneDefinition() {
    // The `engine::` matters: level_scenes.hpp declares a function of the same name in this
    // namespace that takes only a scene name and serves the sixteen levels.
    return engine::LevelSceneDefinition("TutorialScene", kLevelPath, TutorialObjectKinds(),
                                        BuildTutorialExtras, CheckTutorialPoints);
}

} // namespace game
