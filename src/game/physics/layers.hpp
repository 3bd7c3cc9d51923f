#pragma once
// Physics layers of the scene content. The scene builders set objects' layers and masks from these; the
// character controller also reads them directly: a downward hit on ground or a one-way platform grounds
// the character, one on an enemy or a bouncer raises its bottom hit, whatever its masks.

namespace game {
namespace layers {
constexpr int kRunner = 8;
constexpr int kGround = 9;
constexpr int kEnemy = 10;
constexpr int kCoin = 11;
constexpr int kSensor = 12;
constexpr int kOneWay = 14;
constexpr int kBouncer = 15;
} // namespace layers
} // namespace game
