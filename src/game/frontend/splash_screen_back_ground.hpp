#pragma once
// The splash screen's striped background and its title: forty stripes half a world unit apart from the
// top of the camera's view down, laid once when the splash scene is made, and the title word twice with
// an empty line between.

#include "engine/core/behaviour.hpp"
#include "engine/core/world.hpp"

namespace engine {
class UiText;
}

namespace game {

class SplashScreenBackGround : public engine::BehaviourOf<SplashScreenBackGround> {
public:
    // --- Set by the scene content ---
    engine::ObjectTemplate stripe;
    engine::UiText* gameTitleText = nullptr;

    void OnCreate() override;
    void Start() override;

private:
    void AddStripes();
};

} // namespace game
