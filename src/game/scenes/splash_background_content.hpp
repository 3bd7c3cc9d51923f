#pragma once
// The splash screen's background: the sky with its soft stripes laid by SplashScreenBackGround, the
// hills at its foot and the title word echoed down the right-hand side.

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace game {

// Needs the scene's main camera to exist already (the stripes start at the top of its view).
void BuildSplashBackground(engine::World& world, engine::SceneObject& canvas);

} // namespace game
