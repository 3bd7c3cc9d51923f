#include "game/frontend/sound_switch.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/game_controller.hpp"

namespace game {

void SoundSwitch::OnEnable() {
    audioManager = world().FindObjectOfType<AudioManager>();
    buttonImage = sceneObject().GetBehaviour<engine::UiImage>();
    ChangeColor();
}

void SoundSwitch::ChangeColor() {
    // Only 1 reads as on here, although the audio manager plays for any value above 0.
    buttonImage->color = GameController::sound == 1 ? onColor : offColor;
}

void SoundSwitch::SwitchSound() {
    audioManager->ButtonClick();
    GameController::SoundOnOff();
    ChangeColor();
    audioManager->SoundOnOff(GameController::sound);
}

} // namespace game
