#pragma once
// Tells the player, on the screen and once a run, what happened to the saved progress when the game could
// not keep it quietly: that saved progress was damaged (and where the copy of it is), and that this run's
// progress could not be saved (the game keeps it and goes on trying).

#include "engine/core/behaviour.hpp"

namespace game {

// Sits on a persistent object of the splash scene, after the game controller, whose language table it
// takes its texts from.
class SaveNotice : public engine::BehaviourOf<SaveNotice> {
public:
    void OnCreate() override;
    void Update() override;

private:
    bool toldNotSaved = false;
};

} // namespace game
