#pragma once
// "TutorialScene" until the tutorial level is made: the tutorial's title over a spring sky and a back
// button to the main menu, so that a first-time player who presses play is never left on an empty
// screen.

namespace engine {
class World;
}

namespace game {

void BuildTutorialStandInScene(engine::World& world);

} // namespace game
