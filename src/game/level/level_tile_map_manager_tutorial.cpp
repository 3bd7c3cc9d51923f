/*
 * Answers two events of the runner's controller: a top hit opens a surprise box or clears the
 * struck brick, and a trigger contact goes to the shared coin pick-up. Start must run first, since
 * it fills `effects`, on whose pieces both handlers play, and adds the handlers that OnDestroy
 * takes away again.
 */
#include "game/level/level_tile_map_manager_tutorial.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/level/coin_effect.hpp"
#include "game/level/tile_hits.hpp"
#include "game/physics/player_controller.hpp"

namespace game {

void LevelTileMapManagerTutorial::Start() {
    effects = TileHitEffects::Find(world());
    playerController = world().FindObjectOfType<PlayerController>();
    playerController->onTopHit.Add(this, &LevelTileMapManagerTutorial::OnTopHit);
    playerController->onTriggerEnterEvent.Add(this, &LevelTileMapManagerTutorial::OnCollectibleEntered);
    subscribedTo = playerController;
}

void LevelTileMapManagerTutorial::OnDestroy() {
    // The controller can go before this behaviour does, so it is reached through the Ref and not
    // through the raw `playerController`.
    if (PlayerController* controller = subscribedTo.Get()) {
        controller->onTopHit.Remove(this, &LevelTileMapManagerTutorial::OnTopHit);
        controller->onTriggerEnterEvent.Remove(this, &LevelTileMapManagerTutorial::OnCollectibleEntered);
    }
}

void LevelTileMapManagerTutorial::OnTopHit(engine::RaycastHit hit) {
    engine::SceneObject& struck = hit.sceneObject();
    engine::Log::Info(struck.tag());
    if (struck.CompareTag("SupriseBox")) {
        engine::Log::Info("SUPRISE HIT");
        engine::Animator* box = struck.GetBehaviour<engine::Animator>();
        // Asked before "hit" is set below, since the pending trigger alone already makes the box
        // count as spent.
        if (IsSpentBox(*box)) {
            return;
        }
        effects.audioManager->PlayCoinEffect();
        box->SetTrigger("hit");
        effects.coinEffectTransform->SetPosition(struck.position());
        effects.coinEffect->PlayCoinAnimation();
        return;
    }

    engine::TileMap& dynamicTileMap = *effects.dynamicTileMap;
    const engine::Cell cell = StruckCell(dynamicTileMap, hit);
    // Read before ClearTile empties the cell, so lastTargetTile() still gives the brick
    // afterwards. A strike on a box returns earlier and leaves the previous value.
    targetTile = dynamicTileMap.GetTile(cell);
    if (!targetTile) {
        engine::Log::Info("NULL TARGET TILE");
        return;
    }
    engine::Log::Info("BRICK HIT");
    effects.audioManager->PlayBrickHitEffect();
    dynamicTileMap.ClearTile(cell);
    effects.destructableParticleSystem->sceneObject().SetPosition(dynamicTileMap.CellToWorld(cell));
    effects.destructableParticleSystem->Play();
}

void LevelTileMapManagerTutorial::OnCollectibleEntered(engine::Collider& other) {
    effects.CollectCoin(world(), other.sceneObject());
}

} // namespace game
