#include "game/scenes/level_pickups.hpp"

#include "engine/anim/animator.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/level/coin_effect.hpp"
#include "game/level/level_tile_map_manager.hpp"
#include "game/level/object_pool.hpp"
#include "game/physics/layers.hpp"

namespace game {
namespace {

using engine::Color;
using engine::SceneObject;

constexpr int kPickupOrder = 3;
constexpr int kEffectOrder = 12;

// A picture on a child, so that an animation can move it without moving the collider.
SceneObject& AddPicture(SceneObject& object, const char* sprite, int order) {
    SceneObject& picture = object.world().CreateObject("Sprite", &object);
    picture.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Find("items", sprite)).sortingOrder = order;
    return picture;
}

engine::ParticleEmitter& AddBurst(engine::World& world, const char* name, const char* tag) {
    SceneObject& o = world.CreateObject(name);
    o.SetTag(tag);
    auto& e = o.AddBehaviour<engine::ParticleEmitter>();
    e.looping = false;
    e.rate = 0.0f;
    e.duration = 0.1f;
    e.sortingOrder = kEffectOrder;
    return e;
}

} // namespace

void BuildCoin(SceneObject& object) {
    // A root of its own, not a child of its layer's object: placing it and checking it against the view
    // every frame need only its own transform.
    if (!object.isTemplate()) {
        object.SetParent(nullptr);
    }
    object.SetTag("Coin");
    object.SetLayer(layers::kCoin);
    auto& box = object.AddBehaviour<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {0.6f, 0.6f};
    // The picture on the coin itself, for the same reason.
    object.AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Find("items", "coin_0")).sortingOrder =
        kPickupOrder;
    object.AddBehaviour<engine::Animator>(engine::AnimatorController::Load("coin"));
}

void BuildSupriseBox(SceneObject& object) {
    object.SetTag("SupriseBox");
    object.SetLayer(layers::kGround);
    object.AddBehaviour<engine::BoxCollider>().size = {1.0f, 1.0f};
    AddPicture(object, "box_0", kPickupOrder);
    object.AddBehaviour<engine::Animator>(engine::AnimatorController::Load("suprise_box"));
}

void BuildCoinMatic(SceneObject& object, engine::ObjectTemplate coin, int spawnCount,
                    CoinDirection direction) {
    object.SetLayer(layers::kSensor);
    auto& box = object.AddBehaviour<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {1.0f, 1.0f};
    // The barrel points along the row.
    SceneObject& picture = AddPicture(object, "coin_machine_0", kPickupOrder);
    const engine::Vector3 row = DirectionVectorOf(direction);
    picture.SetLocalEulerAngles({0.0f, 0.0f, 45.0f * row.y});
    auto& machine = object.AddBehaviour<CoinMatic>();
    machine.coinPrefab = coin;
    machine.spawnCount = spawnCount;
    machine.coinDirection = direction;
}

engine::ObjectTemplate CoinTemplate(engine::World& world) {
    if (engine::ObjectTemplate found = world.FindTemplate("Coin")) {
        return found;
    }
    engine::ObjectTemplate coin = world.CreateTemplate("Coin");
    BuildCoin(*coin.root());
    return coin;
}

void BuildPickupEffects(engine::World& world) {
    // The pickup animation: a coin that jumps up off the place of the pickup and fades.
    SceneObject& effect = world.CreateObject("CoinEffect");
    effect.SetPosition({0.0f, -20.0f, 0.0f});
    SceneObject& coin = AddPicture(effect, "coin_0", kEffectOrder);
    coin.SetName("Coin");
    effect.AddBehaviour<engine::Animator>(engine::AnimatorController::Load("coin_effect"));
    effect.AddBehaviour<CoinEffect>();

    auto& sparks = AddBurst(world, "CoinParticle", "CoinParticle");
    sparks.sprite = engine::Sprite::Find("items", "coin_spark_0");
    sparks.burst = 8;
    sparks.spread = 360.0f;
    sparks.speed = {1.5f, 3.0f};
    sparks.lifetime = {0.25f, 0.45f};
    sparks.size = {0.25f, 0.4f};
    sparks.endSizeFactor = 0.3f;
    sparks.spin = {-360.0f, 360.0f};
    sparks.startColor = Color::White();
    sparks.endColor = Color{1.0f, 0.95f, 0.6f, 0.0f};

    auto& debris = AddBurst(world, "DestructableParticle", "DestructableParticle");
    debris.sprite = engine::Sprite::Find("items", "brick_debris_0");
    debris.burst = 10;
    debris.radius = 0.35f;
    debris.direction = 90.0f;
    debris.spread = 150.0f;
    debris.speed = {3.0f, 6.0f};
    debris.gravity = 22.0f;
    debris.lifetime = {0.6f, 0.9f};
    debris.size = {0.3f, 0.45f};
    debris.endSizeFactor = 0.8f;
    debris.spin = {-540.0f, 540.0f};
    debris.startColor = Color::White();
    debris.endColor = Color{1.0f, 1.0f, 1.0f, 0.0f};
}

void BuildPickupSupport(engine::World& world) {
    BuildPickupEffects(world);
    world.CreateObject("TileMapManager").AddBehaviour<LevelTileMapManager>();

    // The pool is one for the whole run: the first level's stays, later ones go at once.
    auto& pool = world.CreateObject("Pool").AddBehaviour<ObjectPool>();
    pool.Entries.push_back({CoinTemplate(world), kPooledCoins, 0});
}

} // namespace game
