#pragma once
// Turns the runner's contacts into the level's pick-ups and breakables: a brick of the dynamic tile map
// struck from below disappears with its sound and debris; a surprise box struck from below yields one
// coin, once; a coin touched is collected (sound, particles, the pickup animation) and counted.

#include "engine/core/behaviour.hpp"
#include "engine/tilemap/tile_map.hpp"
#include "game/level/tile_hits.hpp"

namespace engine {
class Collider;
struct RaycastHit;
} // namespace engine

namespace game {

class LevelManager;
class PlayerController;

class LevelTileMapManager : public engine::BehaviourOf<LevelTileMapManager> {
public:
    void Start() override;
    void OnDestroy() override;

    // The tile found at the struck cell by the last top hit.
    engine::Tile lastTargetTile() const { return targetTile; }

private:
    void OnTopHit(engine::RaycastHit hit);
    void OnCollectibleEntered(engine::Collider& other);

    TileHitEffects effects;
    engine::Tile targetTile;
    PlayerController* playerController = nullptr;
    LevelManager* levelManager = nullptr;
    // The controller the handlers were added to, while it lives.
    engine::Ref<PlayerController> subscribedTo;
};

} // namespace game
