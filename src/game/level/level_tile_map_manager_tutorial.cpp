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
    audioManager = world().FindObjectOfType<AudioManager>();
    coinParticleSystem = world().FindWithTag("CoinParticle")->GetBehaviour<engine::ParticleEmitter>();
    destructableParticleSystem =
        world().FindWithTag("DestructableParticle")->GetBehaviour<engine::ParticleEmitter>();
    dynamicTileMap = world().FindWithTag("DynamicTileMap")->GetBehaviour<engine::TileMap>();
    coinEffect = world().FindObjectOfType<CoinEffect>();
    coinEffectTransform = &coinEffect->sceneObject();
    playerController = world().FindObjectOfType<PlayerController>();
    playerController->onTopHit.Add(this, &LevelTileMapManagerTutorial::OnTopHit);
    playerController->onTriggerEnterEvent.Add(this, &LevelTileMapManagerTutorial::OnCollectibleEntered);
    subscribedTo = playerController;
}

void LevelTileMapManagerTutorial::OnDestroy() {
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
        if (IsSpentBox(*box)) {
            return;
        }
        audioManager->PlayCoinEffect();
        box->SetTrigger("hit");
        coinEffectTransform->SetPosition(struck.position());
        coinEffect->PlayCoinAnimation();
        return;
    }

    const engine::Cell cell = StruckCell(*dynamicTileMap, hit);
    targetTile = dynamicTileMap->GetTile(cell);
    if (!targetTile) {
        engine::Log::Info("NULL TARGET TILE");
        return;
    }
    engine::Log::Info("BRICK HIT");
    audioManager->PlayBrickHitEffect();
    dynamicTileMap->ClearTile(cell);
    destructableParticleSystem->sceneObject().SetPosition(dynamicTileMap->CellToWorld(cell));
    destructableParticleSystem->Play();
}

void LevelTileMapManagerTutorial::OnCollectibleEntered(engine::Collider& other) {
    engine::SceneObject& coin = other.sceneObject();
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
}

} // namespace game
