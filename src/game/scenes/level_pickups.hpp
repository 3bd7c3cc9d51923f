#pragma once
// The level's pick-ups as the level scenes hold them: coins, surprise boxes and coin machines (placed by
// the level files), the coin template the machines shoot, and what every level holds to collect them: the
// coin pickup effect, the coin and debris particles, the tile-map behaviour and the object pool.

#include "engine/core/world.hpp"
#include "game/level/coin_matic.hpp"

namespace engine {
class SceneObject;
}

namespace game {

// How many coins the object pool keeps ready for the coin machines.
inline constexpr int kPooledCoins = 32;

// A collectible coin at the object's position: a trigger in the coins' layer, tagged "Coin", spinning.
void BuildCoin(engine::SceneObject& object);
// A surprise box filling the cell it stands in: solid, tagged "SupriseBox", its picture bouncing and going
// dull when struck ("hit" leads into "SuprizeHit", where it stays).
void BuildSupriseBox(engine::SceneObject& object);
// A coin machine: a sensor trigger that shoots `spawnCount` copies of `coin` along `direction`.
void BuildCoinMatic(engine::SceneObject& object, engine::ObjectTemplate coin, int spawnCount,
                    CoinDirection direction);
// The template of the machines' coins ("Coin"), made once per world.
engine::ObjectTemplate CoinTemplate(engine::World& world);

// The coin effect and the "CoinParticle" and "DestructableParticle" emitters.
void BuildPickupEffects(engine::World& world);
// The pickup effects, the tile-map behaviour and the object pool with its coins.
void BuildPickupSupport(engine::World& world);

} // namespace game
