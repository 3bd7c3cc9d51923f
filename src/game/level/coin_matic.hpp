#pragma once
// The coin machine: a trigger in the level that, the first time the runner touches it, plays the
// coin-arrow sound and shoots a row of coins out of its position, one every 0.05 s, up-right, straight
// right or down-right. Its coins are ordinary coins, collected like any other.

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/core/world.hpp"

#include <cstdint>

namespace engine {
class Collider;
}

namespace game {

class AudioManager;

enum class CoinDirection : std::int32_t {
    up = 0,   // (1, 1, 0): one unit right and one up per coin
    mid = 1,  // (1, 0, 0)
    down = 2, // (1, -1, 0)
};

class CoinMatic : public engine::BehaviourOf<CoinMatic> {
public:
    static constexpr float kSpawnInterval = 0.05f;

    CoinDirection coinDirection = CoinDirection::up;

    engine::ObjectTemplate coinPrefab;

private:
    engine::Vector3 currentPosition;
    engine::Vector3 directionVector;
    engine::Collider* ownCollider = nullptr;

public:
    std::int32_t spawnCount = 4;

private:
    AudioManager* audioManager = nullptr;

public:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void RemapReferences(const engine::CloneMap& map) override;

    // Whether the machine has fired (its trigger is off for the rest of the level).
    bool spent() const;

private:
    engine::Routine SpawnCoins();
    // A coin at `position`: a pooled copy of the coin template when the object pool holds one, else a
    // new copy.
    void CreateCoin(engine::Vector3 position);
};

// The direction vector of a row; zero for a value outside the enumeration.
engine::Vector3 DirectionVectorOf(CoinDirection direction);

} // namespace game
