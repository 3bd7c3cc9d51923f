/*
 * Handles two events of the player controller: hits reported by onTopHit and triggers entered. A
 * hit either opens a surprise box or breaks a tile of the dynamic tile map, while an entered
 * trigger may be a coin. Opened boxes and collected coins both end in the level manager's
 * AddCoins. Start must have filled the shared effects before either handler runs, which is why it
 * subscribes last.
 */
#include "game/level/level_tile_map_manager.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/level/coin_effect.hpp"
#include "game/level/level_manager.hpp"
#include "game/level/tile_hits.hpp"
#include "game/physics/player_controller.hpp"

namespace game {

void LevelTileMapManager::Start() {
    effects = TileHitEffects::Find(world());
    playerController = world().FindObjectOfType<PlayerController>();
    levelManager = world().FindObjectOfType<LevelManager>();
    playerController->onTopHit.Add(this, &LevelTileMapManager::OnTopHit);
    playerController->onTriggerEnterEvent.Add(this, &LevelTileMapManager::OnCollectibleEntered);
    subscribedTo = playerController;
}

void LevelTileMapManager::OnDestroy() {
    if (PlayerController* controller = subscribedTo.Get()) {
        controller->onTopHit.Remove(this, &LevelTileMapManager::OnTopHit);
        controller->onTriggerEnterEvent.Remove(this, &LevelTileMapManager::OnCollectibleEntered);
    }
}

void LevelTileMapManager::OnTopHit(engine::RaycastHit hit) {
    engine::SceneObject& struck = hit.sceneObject();
    if (struck.CompareTag("SupriseBox")) {
        engine::Animator* box = struck.GetBehaviour<engine::Animator>();
        // A box pays out once, matching its single place in the level's coin total.
        if (IsSpentBox(*box)) {
            return;
        }
        box->SetTrigger("hit");
        effects.coinEffectTransform->SetPosition(struck.position());
        effects.coinEffect->PlayCoinAnimation();
        effects.audioManager->PlayCoinEffect();
        levelManager->AddCoins();
        return;
    }

    engine::TileMap& dynamicTileMap = *effects.dynamicTileMap;
    const engine::Cell cell = StruckCell(dynamicTileMap, hit);
    // The tile is read before the cell is cleared, since an empty cell must end the handling
    // without sound or particles.
    targetTile = dynamicTileMap.GetTile(cell);
    if (!targetTile) {
        return; // solid ground of another tile map
    }
    effects.audioManager->PlayBrickHitEffect();
    dynamicTileMap.ClearTile(cell);
    // Half a unit right and up from the cell's position; the emitter is moved before it plays.
    effects.destructableParticleSystem->sceneObject().SetPosition(dynamicTileMap.CellToWorld(cell) +
                                                                  engine::Vector3{0.5f, 0.5f, 0.0f});
    effects.destructableParticleSystem->Play();
}

void LevelTileMapManager::OnCollectibleEntered(engine::Collider& other) {
    // Other triggers arrive here too, so a coin is added just when CollectCoin returns true.
    if (effects.CollectCoin(world(), other.sceneObject())) {
        levelManager->AddCoins();
    }
}

} // namespace game
