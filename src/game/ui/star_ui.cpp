/*
 * Turns the level manager's coin counts into a bar width and star effects. Initialize must come
 * first, since the other methods use the managers and the full bar size it records.
 */
#include "game/ui/star_ui.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/level/level_manager.hpp"

namespace game {

void StarUI::Initialize() {
    audioManager = world().FindObjectOfType<AudioManager>();
    levelManager = world().FindObjectOfType<LevelManager>();
    // Both sizes are read before the bar is emptied, or the full width would be recorded as 0.
    starBarMaxXSize = starBarTransform->width();
    starBarYSize = starBarTransform->height();
    SetBarSize(0.0f);
}

void StarUI::UpdateStarBar() {
    SetBarSize(starBarMaxXSize * Share());
    CheckStarLevel();
}

void StarUI::CheckStarLevel() {
    // Levels 0, 1 and 2 give 0.25, 0.5 and 0.75. The test is strict: of 20 coins, the fifth gives
    // exactly 0.25 and lights nothing, the sixth lights the first star.
    const double threshold = 0.25 * currentStarLevel + 0.25;
    const auto share = static_cast<double>(Share());
    // A share that is not a number fails this test too.
    if (!(share > threshold)) {
        return;
    }
    switch (currentStarLevel) {
    case 0:
        audioManager->PlayStarEffect();
        star1AC->Play("StarCollected");
        star1PS->Emit(kStarBurst);
        break;
    case 1:
        audioManager->PlayStarEffect();
        star2AC->Play("StarCollected");
        star2PS->Emit(kStarBurst);
        break;
    case 2:
        audioManager->PlayThreeStarEffect();
        star3AC->Play("StarCollected");
        barAC->Play("FullCollected");
        star3PS->Emit(kStarBurst);
        break;
    default:
        break;
    }
    ++currentStarLevel;
}

float StarUI::Share() const {
    return static_cast<float>(levelManager->levelCoins) / static_cast<float>(levelManager->totalCoins);
}

void StarUI::SetBarSize(float width) {
    starBarTransform->SetWidth(width);
    // Restores the recorded height by adding the difference: a bar now 30 high but recorded at 40
    // gains 10.
    starBarTransform->sizeDelta.y += starBarYSize - starBarTransform->height();
}

} // namespace game
