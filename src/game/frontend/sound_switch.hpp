#pragma once
// The menus' sound on/off button: it shows the saved setting as one of two colours, and a press flips
// the setting, saves it, recolours the button and applies it to the game's sound.

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

namespace engine {
class UiImage;
}

namespace game {

class AudioManager;

class SoundSwitch : public engine::BehaviourOf<SoundSwitch> {
public:
    // --- Set by the scene content ---
    // Shown while the sound is on, and while it is off.
    engine::Color onColor = engine::Color::White();
    engine::Color offColor = engine::Color::White();

    void OnEnable() override;

    // The switch's button.
    void SwitchSound();

private:
    void ChangeColor();

    // The picture on the switch's own object, found at each enabling.
    engine::UiImage* buttonImage = nullptr;
    AudioManager* audioManager = nullptr;
};

} // namespace game
