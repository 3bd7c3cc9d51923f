/*
 * Turns hits and contacts into results for both tile-map behaviours. Find looks the scene pieces
 * up once, and CollectCoin later plays on them without searching again.
 */
#include "game/level/tile_hits.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/level/coin_effect.hpp"

namespace game {
namespace {
constexpr float kIntoFace = 0.01f;
}

// A brick's underside struck at y = 3 has the normal (0, -1), so the point looked up is y = 3 +
// 0.01 = 3.01, inside the brick.
engine::Cell StruckCell(const engine::TileMap& map, const engine::RaycastHit& hit) {
    // The normal faces the ray: going against it goes into what was struck.
    const engine::Vector2 inside = hit.point - hit.normal * kIntoFace;
    return map.WorldToCell({inside.x, inside.y, 0.0f});
}

bool IsSpentBox(const engine::Animator& box) {
    return box.currentStateName() == "SuprizeHit" || box.GetTrigger("hit");
}

TileHitEffects TileHitEffects::Find(engine::World& world) {
    TileHitEffects e;
    e.audioManager = world.FindObjectOfType<AudioManager>();
    // The results of the tag lookups are used at once, so the tagged objects must be in the scene
    // before Find is called.
    e.coinParticleSystem = world.FindWithTag("CoinParticle")->GetBehaviour<engine::ParticleEmitter>();
    e.destructableParticleSystem =
        world.FindWithTag("DestructableParticle")->GetBehaviour<engine::ParticleEmitter>();
    e.dynamicTileMap = world.FindWithTag("DynamicTileMap")->GetBehaviour<engine::TileMap>();
    e.coinEffect = world.FindObjectOfType<CoinEffect>();
    e.coinEffectTransform = &e.coinEffect->sceneObject();
    return e;
}

bool TileHitEffects::CollectCoin(engine::World& world, engine::SceneObject& coin) const {
    if (!coin.CompareTag("Coin") || coin.destroyRequested()) {
        return false;
    }
    audioManager->PlayCoinEffect();
    const engine::Vector3 at = coin.position();
    coinParticleSystem->sceneObject().SetPosition(at);
    coinParticleSystem->Play();
    coinEffectTransform->SetPosition(at);
    coinEffect->PlayCoinAnimation();
    // The destroy request made here is what the check at the top sees when the same coin is
    // touched again.
    world.Destroy(coin);
    return true;
}

} // namespace game
