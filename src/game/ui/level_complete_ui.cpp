/*
 * Works in two steps: enabling fills in the texts and finds the managers, then
 * AnimateLevelCompleteMenu starts a routine that lights the stars and ends in ShowButtons. The
 * screen has to be enabled first, since the routine and the button listeners use the managers
 * found by OnEnable. Listeners are added in ShowButtons and removed in OnDisable, so they do not
 * pile up over several showings.
 */
#include "game/ui/level_complete_ui.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/game_controller.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/level/level_manager.hpp"
#include "game/ui/number_text.hpp"

#include <algorithm>
#include <string>

namespace game {

void LevelCompleteUI::OnEnable() {
    const std::string word =
        GameController::languageManager ? GameController::languageManager->GetString("level") : std::string();
    // Act 1, level 2 ends the title in "1-2"; without a language table the word is empty and the
    // title starts with the space.
    levelCompleteTitle->SetText(word + " " + std::to_string(SceneController::currentAct) + "-" +
                                std::to_string(SceneController::currentLevel));
    levelManager = world().FindObjectOfType<LevelManager>();
    audioManager = world().FindObjectOfType<AudioManager>();
    coinsText->SetText(
        NumberText().Append(levelManager->levelCoins).Append("/").Append(levelManager->totalCoins).view());
    audioManager->PlayPopUpEffect();
}

void LevelCompleteUI::OnDisable() {
    continueButton->GetBehaviour<engine::UiButton>()->onClick.RemoveAllListeners();
    retryButton->GetBehaviour<engine::UiButton>()->onClick.RemoveAllListeners();
}

void LevelCompleteUI::AnimateLevelCompleteMenu(std::int32_t starCount) {
    StartRoutine(AnimateLevelCompletion(starCount));
}

engine::Routine LevelCompleteUI::AnimateLevelCompletion(std::int32_t starCount) {
    // The screen has three stars; a count beyond its stars lights them all.
    const auto stars = static_cast<std::int32_t>(std::min(starAnimators.size(), starParticles.size()));
    // Three stars light at about 0, 0.35 and 0.7 s, and the buttons follow a frame after 1.05 s,
    // because the last star is waited out too. A count of 0 skips the loop and leaves just that
    // frame.
    for (std::int32_t i = 0; i < starCount && i < stars; ++i) {
        const auto at = static_cast<std::size_t>(i);
        starAnimators[at]->Play("StarCollected");
        starParticles[at]->Emit(kStarBurst);
        audioManager->PlayStarEffect();
        if (i == 2) {
            audioManager->PlayThreeStarEffect();
        }
        co_await engine::WaitForSeconds(kStarInterval);
    }
    co_await engine::NextFrame();
    ShowButtons();
}

void LevelCompleteUI::ShowButtons() {
    continueButton->SetActive(true);
    continueButton->GetBehaviour<engine::UiButton>()->onClick.AddListener(
        [this] { StartRoutine(levelManager->ReturnToLevelSelectionMenuWithAds()); });
    retryButton->SetActive(true);
    retryButton->GetBehaviour<engine::UiButton>()->onClick.AddListener(
        [this] { levelManager->RetryLevel(); });
}

} // namespace game
