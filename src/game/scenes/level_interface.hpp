#pragma once
// The user interface every level scene holds, under its "Canvas": the heads-up display (health, coins,
// the star bar and "LevelText"), the level-complete screen, the game-over and pause menus (inactive until
// opened) and the tap alert template. The display keeps clear of the banner strip along the bottom of
// the screen and of a phone's notch at either side.

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace game {

class LevelManager;

// Canvas units (1280 x 720): the bottom strip the banner covers, and the inset kept from the screen's
// sides and top.
inline constexpr float kBannerStrip = 80.0f;
inline constexpr float kSideInset = 72.0f;
inline constexpr float kTopInset = 20.0f;

// Builds the interface and hands its menus and template to `levelManager`. The stars' bursts are world
// particles that ride on `camera` beneath the stars they belong to.
void BuildLevelInterface(engine::World& world, engine::SceneObject& camera, LevelManager& levelManager);

} // namespace game
