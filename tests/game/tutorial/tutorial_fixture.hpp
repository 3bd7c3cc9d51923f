#pragma once
// The tutorial as its scene builds it, on a small world drawn as text (see fixture_world.hpp): the
// tutorial runner, the main camera with its follow behaviour, the scene controller, the language table,
// the tutorial's interface and its manager with the points a test places. The tutorial starts with the
// first Step.

#include "engine/core/world.hpp"
#include "game/fixture_world.hpp"
#include "game/tutorial/player_tutorial_input.hpp"
#include "game/tutorial/tutorial_manager.hpp"

#include <string>
#include <vector>

namespace test {

struct TutorialFixture : FixtureWorld {
    // Tutorial points at these x, with the keys "tut0", "tut1", ... in order.
    TutorialFixture(const std::vector<std::string>& rows, engine::Vector3 runnerFeet,
                    std::vector<float> pointXs);
    ~TutorialFixture();

    game::PlayerTutorialInput* runner = nullptr;
    game::TutorialManager* manager = nullptr;

    void Press();
    void Release();

    // The pop-up shown now, its button (shown or not) and its text; null / empty when there is none.
    engine::SceneObject* PopUp() const;
    bool ButtonShown() const;
    std::string PopUpText() const;
    engine::SceneObject* TouchIcon() const;
    // Answers the pop-up shown now once its button is up.
    void Answer();
};

} // namespace test
