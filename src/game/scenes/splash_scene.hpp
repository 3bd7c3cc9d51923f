#pragma once
// The first scene (build index 0): it holds the persistent objects of the whole run.

namespace engine {
class World;
}

namespace game {

void BuildSplashScene(engine::World& world);

} // namespace game
