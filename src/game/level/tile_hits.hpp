#pragma once
// What the runner's head struck and what it touched, as the level's and the tutorial's tile-map
// behaviours read it: the struck cell, a spent box, and the scene pieces a pick-up plays on.

#include "engine/tilemap/tile_map.hpp"

namespace engine {
class Animator;
class ParticleEmitter;
class SceneObject;
class World;
struct RaycastHit;
} // namespace engine

namespace game {

class AudioManager;
class CoinEffect;

// The cell of `map` behind the struck face: the hit point taken a hair beyond the face along the ray, so
// that a point that lies on the cell's edge (as a brick's underside does) finds the brick, not the air
// cell below it.
engine::Cell StruckCell(const engine::TileMap& map, const engine::RaycastHit& hit);

// A surprise box that has yielded its coin: in its state "SuprizeHit", or with its "hit" still pending
// from a strike earlier in this frame.
bool IsSpentBox(const engine::Animator& box);

// The scene pieces both tile-map behaviours play their pick-ups and breakables on, found once at start:
// the audio manager, the coin and debris particles (tags "CoinParticle", "DestructableParticle"), the
// brick map (tag "DynamicTileMap") and the coin pickup animation.
struct TileHitEffects {
    AudioManager* audioManager = nullptr;
    engine::ParticleEmitter* coinParticleSystem = nullptr;
    engine::ParticleEmitter* destructableParticleSystem = nullptr;
    engine::TileMap* dynamicTileMap = nullptr;
    CoinEffect* coinEffect = nullptr;
    engine::SceneObject* coinEffectTransform = nullptr;

    static TileHitEffects Find(engine::World& world);
    // A coin touched: its sound, the particles and the pickup animation where it was, then it goes. False
    // for anything that is not a coin, or a coin already taken this frame (a second contact before it is
    // gone), which counts no more.
    bool CollectCoin(engine::World& world, engine::SceneObject& coin) const;
};

} // namespace game
