#pragma once
// Turns the runner's contacts into the level's pick-ups and breakables: a brick of the dynamic tile map
// struck from below disappears with its sound and debris; a surprise box struck from below yields one
// coin, once; a coin touched is collected (sound, particles, the pickup animation) and counted.

#include "engine/core/behaviour.hpp"
#include "engine/tilemap/tile_map.hpp"

namespace engine {
class Collider;
class ParticleEmitter;
struct RaycastHit;
} // namespace engine

namespace game {

class AudioManager;
class CoinEffect;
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
    // The surprise box struck: true when it was still full (and now yields its coin).
    bool OpenSupriseBox(engine::SceneObject& box);
    void BreakBrick(engine::Vector2 point);

    engine::TileMap* dynamicTileMap = nullptr;
    engine::Tile targetTile;
    PlayerController* playerController = nullptr;
    engine::ParticleEmitter* coinParticleSystem = nullptr;
    engine::ParticleEmitter* destructableParticleSystem = nullptr;
    CoinEffect* coinEffect = nullptr;
    engine::SceneObject* coinEffectTransform = nullptr;
    LevelManager* levelManager = nullptr;
    AudioManager* audioManager = nullptr;
    // The controller the handlers were added to, while it lives.
    engine::Ref<PlayerController> subscribedTo;
};

} // namespace game
