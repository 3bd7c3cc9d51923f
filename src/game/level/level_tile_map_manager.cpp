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
    audioManager = world().FindObjectOfType<AudioManager>();
    coinParticleSystem = world().FindWithTag("CoinParticle")->GetBehaviour<engine::ParticleEmitter>();
    destructableParticleSystem =
        world().FindWithTag("DestructableParticle")->GetBehaviour<engine::ParticleEmitter>();
    dynamicTileMap = world().FindWithTag("DynamicTileMap")->GetBehaviour<engine::TileMap>();
    coinEffect = world().FindObjectOfType<CoinEffect>();
    coinEffectTransform = &coinEffect->sceneObject();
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
        if (IsSpentBox(*box)) {
            return;
        }
        box->SetTrigger("hit");
        coinEffectTransform->SetPosition(struck.position());
        coinEffect->PlayCoinAnimation();
        audioManager->PlayCoinEffect();
        levelManager->AddCoins();
        return;
    }

    const engine::Cell cell = StruckCell(*dynamicTileMap, hit);
    targetTile = dynamicTileMap->GetTile(cell);
    if (!targetTile) {
        return; // solid ground of another tile map
    }
    audioManager->PlayBrickHitEffect();
    dynamicTileMap->ClearTile(cell);
    destructableParticleSystem->sceneObject().SetPosition(dynamicTileMap->CellToWorld(cell) +
                                                          engine::Vector3{0.5f, 0.5f, 0.0f});
    destructableParticleSystem->Play();
}

void LevelTileMapManager::OnCollectibleEntered(engine::Collider& other) {
    engine::SceneObject& coin = other.sceneObject();
    // A coin already taken this frame (a second contact before it is gone) counts no more.
    if (!coin.CompareTag("Coin") || coin.destroyRequested()) {
        return;
    }
    audioManager->PlayCoinEffect();
    const engine::Vector3 at = coin.position();
    coinParticleSystem->sceneObject().SetPosition(at);
    coinParticleSystem->Play();
    coinEffectTransform->SetPosition(at);
    coinEffect->PlayCoinAnimation();
    world().Destroy(coin);
    levelManager->AddCoins();
}

} // namespace game
