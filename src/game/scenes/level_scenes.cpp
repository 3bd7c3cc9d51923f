#include "game/scenes/level_scenes.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/tile_map_renderer.hpp"
#include "engine/tilemap/level_scene.hpp"
#include "engine/tilemap/object_kind_registry.hpp"
#include "game/level/camera_follow.hpp"
#include "game/level/enemy.hpp"
#include "game/level/enemy_movement.hpp"
#include "game/level/level_end_anouncer.hpp"
#include "game/level/level_manager.hpp"
#include "game/scenes/backdrop.hpp"
#include "game/scenes/level_interface.hpp"
#include "game/scenes/level_pickups.hpp"
#include "game/scenes/runner_object.hpp"
#include "game/scenes/scene_list.hpp"

#include <sstream>
#include <string>

namespace game {
namespace {

using engine::SceneObject;
using engine::TiledObject;

// Seasons by act: the backdrop picture of each.
const char* SeasonOf(int act) {
    // Act 3 gives index 2, "autumn"; an act outside 1 to 4 falls back to "spring" instead of
    // reading past the array.
    static const char* const seasons[] = {"spring", "summer", "autumn", "winter"};
    return seasons[(act >= 1 && act <= 4) ? act - 1 : 0];
}

// Only a marker: BuildLevelExtras finds it by name and takes its position as the runner's start.
void BuildPlayerStart(SceneObject& object, const TiledObject& o) {
    object.SetPosition(o.Feet());
}

// The position is set here because BuildEnemy leaves it alone; the enemy's collider is laid out
// upwards from this foot point.
void BuildEnemyKind(SceneObject& object, const TiledObject& o) {
    object.SetPosition(o.Feet());
    BuildEnemy(object, o.Int("enemyType"), o.Bool("isGoingRight"));
}

// The finish arch; seen, it fades the music out and then plays the level-end sound.
void BuildLevelEnd(SceneObject& object, const TiledObject& o) {
    object.SetPosition(o.Feet());
    object.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Find("items", "level_end_0")).sortingOrder =
        2;
    object.AddBehaviour<LevelEndAnouncer>();
}

// Just a picture, with no collider or behaviour. The checkpoints that CheckDeadPositions tests are
// the objects of the "DeadPositions" layer, not these flags.
void BuildCheckpointFlag(SceneObject& object, const TiledObject& o) {
    object.SetPosition(o.Feet());
    object.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Find("items", "checkpoint_0")).sortingOrder =
        2;
}

// Coins read no properties from the file, and neither do surprise boxes; BuildCoin works at the
// position the object already has.
void BuildCoinKind(SceneObject& object, const TiledObject&) {
    BuildCoin(object);
}

void BuildSupriseBoxKind(SceneObject& object, const TiledObject&) {
    BuildSupriseBox(object);
}

// The first machine creates the coin template, and later machines and the object pool find the
// same one. The file's "coinDirection" must be the number of a CoinDirection value, as it is cast
// as it stands.
void BuildCoinMaticKind(SceneObject& object, const TiledObject& o) {
    BuildCoinMatic(object, CoinTemplate(object.world()), o.Int("spawnCount"),
                   static_cast<CoinDirection>(o.Int("coinDirection")));
}

// What every level holds beside its file.
void BuildLevelExtras(engine::World& world, const engine::TiledMap&) {
    const std::optional<LevelNumber> number = LevelOfScene(world.activeScene().name);
    const int act = number ? number->act : 1;

    engine::Vector3 start{10.0f, 3.0f, 0.0f};
    if (SceneObject* marker = world.Find("PlayerStart")) {
        start = marker->position();
    }

    // The camera starts over the runner, where following begins.
    auto& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.SetPosition({start.x, 6.2f, -10.0f});
    auto& lens = camera.AddBehaviour<engine::Camera>();
    lens.orthographicSize = 5.625f; // 11.25 tiles high: 64 pixels a tile on a 720-pixel screen
    lens.backgroundColor = {0.62f, 0.84f, 0.96f, 1.0f};
    // The play field shows whole above the banner: under it a pit's bottom or a falling runner is lost.
    lens.clearOfBanner = true;
    camera.AddBehaviour<CameraFollow>().followScreenXRatio = 0.3f;

    BuildBackdrop(world, SeasonOf(act));
    BuildRunner(world, start);

    auto& levelManager = world.CreateObject("LevelManager").AddBehaviour<LevelManager>();
    BuildLevelInterface(world, camera, levelManager);
    BuildPickupSupport(world);
}

// Tiles of every season's tileset (local ids; the tilesets share them): the ends of the ground's grassy
// top and of a one-way plank, and the middle pieces they end.
constexpr int kTop = 0;
constexpr int kTopLeftEnd = 2;
constexpr int kOneWay = 10;
constexpr int kOneWayLeftEnd = 11;

} // namespace

void AddTileRenderer(SceneObject& object, engine::TileMap&, const engine::TiledTileLayer& layer) {
    auto& renderer = object.AddBehaviour<engine::TileMapRenderer>();
    renderer.sortingOrder = layer.order;
    // The rescue bubble overshoots the first checkpoint: the solid layers go on left of the level's start,
    // the ground's end there running on as plain ground. A decoration would line up in every column.
    renderer.repeatFirstColumn = layer.collider;
    renderer.repeatedAs = {{kTopLeftEnd, kTop}, {kOneWayLeftEnd, kOneWay}};
}

// Fits out an object as an enemy: type 0 is a walker, any other value a spiky that gets no
// EnemyMovement. `isGoingRight` therefore matters for type 0 alone.
void BuildEnemy(SceneObject& object, int enemyType, bool isGoingRight) {
    object.SetLayer(layers::kEnemy);
    object.SetTag("Enemy");

    auto& box = object.AddBehaviour<engine::BoxCollider>();
    box.size = enemyType == 0 ? engine::Vector2{0.8f, 0.7f} : engine::Vector2{0.8f, 0.8f};
    // Raises the box by half its height so that its bottom rests on the object's origin, the feet.
    // A walker 0.7 high gets an offset of 0.35 and spans 0 to 0.7.
    box.offset = {0.0f, box.size.y * 0.5f};

    // The picture sits on the enemy's own object: its coming into view is what starts the walker, and
    // the animator plays its frames there.
    const char* sprite = enemyType == 0 ? "walker_0" : "spiky_0";
    object.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Find("enemies", sprite)).sortingOrder = 8;
    object.AddBehaviour<engine::Animator>(
        engine::AnimatorController::Load(enemyType == 0 ? "walker" : "spiky"));

    object.AddBehaviour<Enemy>().enemyType = enemyType;
    if (enemyType == 0) {
        // The dust a stomp raises: nothing to see until the "Dead" animation plays it.
        auto& puff = object.world().CreateObject("Puff", &object);
        // One above the enemy's 8, so the dust is drawn in front of it.
        puff.AddBehaviour<engine::SpriteRenderer>().sortingOrder = 9;
        auto& walker = object.AddBehaviour<EnemyMovement>();
        walker._skinWidth = 0.02f;
        walker.isGoingRight = isGoingRight;
        // The mask includes kEnemy, the layer this walker is on itself, so its own collider
        // matches the mask too.
        walker.movementMask = engine::LayerMask::Layer(layers::kGround) |
                              engine::LayerMask::Layer(layers::kEnemy) |
                              engine::LayerMask::Layer(layers::kOneWay);
    }
}

// Built on the first call and then shared by every level definition. The strings are a contract
// with the level files: a kind or property renamed here must be renamed there as well.
std::shared_ptr<const engine::ObjectKindRegistry> LevelObjectKinds() {
    static const std::shared_ptr<const engine::ObjectKindRegistry> kinds = [] {
        auto r = std::make_shared<engine::ObjectKindRegistry>();
        r->Add("PlayerStart", BuildPlayerStart);
        // The second arguments are defaults: an enemy without properties is a walker that isn't
        // going right.
        r->Add("Enemy", BuildEnemyKind).Int("enemyType", 0).Bool("isGoingRight", false);
        r->Add("LevelEnd", BuildLevelEnd);
        r->Add("Checkpoint", BuildCheckpointFlag);
        r->Add("Coin", BuildCoinKind);
        r->Add("SupriseBox", BuildSupriseBoxKind);
        r->Add("CoinMatic", BuildCoinMaticKind).Int("spawnCount", 4).Int("coinDirection", 0);
        r->OnTileLayer(AddTileRenderer);
        return r;
    }();
    return kinds;
}

namespace {
// Stream formatting keeps messages short: 12.5 prints as "12.5", where std::to_string would give
// "12.500000".
std::string Number(float x) {
    std::ostringstream text;
    text << x;
    return text.str();
}
} // namespace

// Returns an empty string when the checkpoints are usable, otherwise a message that starts with
// the map's path. It stops at the first problem, so a file with several shows them one at a time.
std::string CheckDeadPositions(const engine::TiledMap& map) {
    const engine::TiledObjectLayer* checkpoints = nullptr;
    for (const engine::TiledLayer& layer : map.layers) {
        // A tile layer of the same name doesn't count, and only the first matching object layer is
        // examined.
        if (!layer.isTiles && layer.objects.name == "DeadPositions") {
            checkpoints = &layer.objects;
            break;
        }
    }
    if (checkpoints == nullptr) {
        return map.path + ": no object layer \"DeadPositions\": the rescue bubble has no checkpoint to go to";
    }
    if (checkpoints->objects.empty()) {
        return map.path + ": the object layer \"DeadPositions\" holds no checkpoint";
    }
    // The respawn walks them in file order and keeps the last one left of the place of death.
    for (std::size_t i = 1; i < checkpoints->objects.size(); ++i) {
        const engine::TiledObject& before = checkpoints->objects[i - 1];
        const engine::TiledObject& after = checkpoints->objects[i];
        // Written as "not greater" so that equal positions fail too: x values 10, 25, 25 are
        // reported at the third checkpoint. A single checkpoint passes, as there is no pair to
        // compare.
        if (!(after.rect.center.x > before.rect.center.x)) {
            return map.path + ": \"DeadPositions\": checkpoint " + std::to_string(after.id) + " at x " +
                   Number(after.rect.center.x) + " is not right of checkpoint " + std::to_string(before.id) +
                   " before it at x " + Number(before.rect.center.x) +
                   " (they must run left to right in file order)";
        }
    }
    return {};
}

// The scene name doubles as the file name: "TutorialScene" leads to "levels/TutorialScene.tmx".
engine::SceneDefinition LevelSceneDefinition(const std::string& sceneName) {
    return engine::LevelSceneDefinition(sceneName, "levels/" + sceneName + ".tmx", LevelObjectKinds(),
                                        BuildLevelExtras, CheckDeadPositions);
}

} // namespace game
