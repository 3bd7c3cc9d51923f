#pragma once
// The tutorial level's bricks, surprise boxes and coins: they break, open and are collected as in the
// levels, with a log line for each strike, but nothing is counted (the tutorial keeps no coins).

#include "engine/core/behaviour.hpp"
#include "engine/tilemap/tile_map.hpp"
#include "game/level/tile_hits.hpp"

namespace engine {
class Collider;
struct RaycastHit;
} // namespace engine

namespace game {

class PlayerController;

class LevelTileMapManagerTutorial : public engine::BehaviourOf<LevelTileMapManagerTutorial> {
public:
    void Start() override;
    void OnDestroy() override;

    engine::Tile lastTargetTile() const { return targetTile; }

private:
    void OnTopHit(engine::RaycastHit hit);
    void OnCollectibleEntered(engine::Collider& other);

    TileHitEffects effects;
    engine::Tile targetTile;
    PlayerController* playerController = nullptr;
    engine::Ref<PlayerController> subscribedTo;
};

} // namespace game
