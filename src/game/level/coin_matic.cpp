/*
 * Turns the first touch by an object tagged "Player" into a timed row of coins. Start caches the
 * position and the row's direction, so the row begins where the machine stood then. The trigger
 * callback switches its own collider off and starts the routine that places the coins one wait
 * apart, and spent() reads that same collider state back.
 */
#include "game/level/coin_matic.hpp"

#include "engine/physics/collider.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/level/object_pool.hpp"

namespace game {

engine::Vector3 DirectionVectorOf(CoinDirection direction) {
    switch (direction) {
    case CoinDirection::up:
        return {1.0f, 1.0f, 0.0f};
    case CoinDirection::mid:
        return {1.0f, 0.0f, 0.0f};
    case CoinDirection::down:
        return {1.0f, -1.0f, 0.0f};
    }
    return {};
}

void CoinMatic::Start() {
    audioManager = world().FindObjectOfType<AudioManager>();
    ownCollider = sceneObject().GetBehaviour<engine::Collider>();
    currentPosition = sceneObject().position();
    directionVector = DirectionVectorOf(coinDirection);
}

void CoinMatic::OnTriggerEnter(engine::Collider& other) {
    if (!other.sceneObject().CompareTag("Player")) {
        return;
    }
    // Once per level: the trigger stays off, also after a respawn.
    ownCollider->SetEnabled(false);
    StartRoutine(SpawnCoins());
}

engine::Routine CoinMatic::SpawnCoins() {
    audioManager->PlayCoinArrowEffect();
    std::int32_t count = spawnCount;
    while (count > 0) {
        --count;
        // k runs from 1 to spawnCount, so no coin lands on the machine itself: with 4 coins going
        // up, the offsets are (1, 1) to (4, 4).
        const auto k = static_cast<float>(spawnCount - count);
        CreateCoin(currentPosition + directionVector * k);
        co_await engine::WaitForSeconds(kSpawnInterval);
    }
}

void CoinMatic::CreateCoin(engine::Vector3 position) {
    // A pool belonging to another world is passed over, and a null from the pool falls through to
    // a new copy.
    if (ObjectPool* pool = ObjectPool::instance(); pool != nullptr && &pool->world() == &world()) {
        if (engine::SceneObject* coin = pool->GetObjectForType(coinPrefab.name(), true)) {
            coin->SetPosition(position);
            coin->SetLocalEulerAngles({});
            coin->SetActive(true);
            return;
        }
    }
    world().Instantiate(coinPrefab, position);
}

bool CoinMatic::spent() const {
    return ownCollider != nullptr && !ownCollider->enabled();
}

void CoinMatic::RemapReferences(const engine::CloneMap& map) {
    ownCollider = map.Map(ownCollider);
}

} // namespace game
