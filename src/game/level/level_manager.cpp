/*
 * Runs one level from its opening to its exit. A timed routine gathers the scene's other
 * behaviours, resets the counts and subscribes to the runner's death and finish events; from then
 * on those events and the menu buttons drive everything. Coin and health changes are stored first
 * and then pushed to the displays. The pause menu holds the world's clock, on which the timed
 * routines here also depend, so the ways out of it release the clock. Subscriptions to the runner
 * and to a rewarded video are remembered separately, so that they can be undone when the level
 * goes.
 */
#include "game/level/level_manager.hpp"

#include "engine/ads/rewarded_ad.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/game_controller.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/level/camera_follow.hpp"
#include "game/level/coin_matic.hpp"
#include "game/player/player_input.hpp"
#include "game/services/ad_manager.hpp"
#include "game/services/analytics_manager.hpp"
#include "game/ui/coin_ui.hpp"
#include "game/ui/health_ui.hpp"
#include "game/ui/level_complete_ui.hpp"
#include "game/ui/number_text.hpp"
#include "game/ui/star_ui.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

void LevelManager::Start() {
    StartRoutine(StartLevel());
}

// Undoes what outlives this object: both subscriptions and the hold on the world's clock. The
// runner is reached through `subscribedTo`, which is empty if the level closed before the handlers
// were added or the runner has gone first.
void LevelManager::OnDestroy() {
    StopListeningForReward();
    HoldGameTime(false);
    if (PlayerInput* player = subscribedTo.Get()) {
        player->onPlayerDead.Remove(this, &LevelManager::OnPlayerDead);
        player->onLevelFinished.Remove(this, &LevelManager::OnLevelFinished);
    }
}

// The counts and the coin total are set before the displays are initialized. The runner is set up
// half a second of game time later, and the music starts half a second after that.
engine::Routine LevelManager::StartLevel() {
    engine::World& w = world();
    adManager = w.FindObjectOfType<AdManager>();
    canvasTransform = w.Find("Canvas");
    levelCoins = 0;
    playerHealth = kStartHealth;
    audioManager = w.FindObjectOfType<AudioManager>();
    playerInput = w.FindObjectOfType<PlayerInput>();
    healthUI = w.FindObjectOfType<HealthUI>();
    coinUI = w.FindObjectOfType<CoinUI>();
    starUI = w.FindObjectOfType<StarUI>();
    sceneController = w.FindObjectOfType<SceneController>();
    levelCompleteUI = levelCompleteMenu->GetBehaviour<LevelCompleteUI>();
    cameraFollow = w.FindObjectOfType<CameraFollow>();

    CalculateTotalCoins();
    ShowLevelTitle();

    coinUI->Initialize();
    healthUI->Initialize();
    starUI->Initialize();

    co_await engine::WaitForSeconds(0.5f);
    playerInput->InitializePlayer();
    cameraFollow->Initialize();
    playerInput->onPlayerDead.Add(this, &LevelManager::OnPlayerDead);
    playerInput->onLevelFinished.Add(this, &LevelManager::OnLevelFinished);
    subscribedTo = playerInput;

    co_await engine::WaitForSeconds(0.5f);
    // Acts count from 1 and the music index from 0: act 1 asks for index 0.
    audioManager->PlayLevelMusic(SceneController::currentAct - 1, true);
}

// The total the stars are measured against. With 30 coins, 5 surprise boxes and 2 machines it is
// 30 + 5 + 4 * 2 = 43.
void LevelManager::CalculateTotalCoins() {
    std::vector<CoinMatic*> machines;
    world().FindObjectsOfType(machines);
    // Every machine counts as 4 whatever its row; the coins it makes later are not counted again.
    totalCoins = world().CountWithTag("Coin") + world().CountWithTag("SupriseBox") +
                 kCoinsPerMachine * static_cast<std::int32_t>(machines.size());
}

// A scene without a "LevelText" object, or one without a text on it, simply shows no title. Act 2,
// level 3 reads "2-3".
void LevelManager::ShowLevelTitle() {
    engine::SceneObject* titleObject = world().Find("LevelText");
    levelTitle = titleObject != nullptr ? titleObject->GetBehaviour<engine::UiText>() : nullptr;
    if (levelTitle == nullptr) {
        return;
    }
    NumberText title;
    title.Append(SceneController::currentAct).Append("-").Append(SceneController::currentLevel);
    levelTitle->SetText(title.view());
}

void LevelManager::AddCoins() {
    ++levelCoins;
    coinUI->UpdateCoinUI();
    starUI->UpdateStarBar();
}

void LevelManager::OnPlayerDead() {
    audioManager->StopMusic(1.0f);
    --playerHealth;
    healthUI->UpdateText();
    // Health goes 2, 1, 0, so the second death opens the menu. Testing for exactly 0 starts the
    // routine once, at the moment the last point is lost.
    if (playerHealth == 0) {
        StartRoutine(OpenDeadMenu());
    }
}

engine::Routine LevelManager::OpenDeadMenu() {
    co_await engine::WaitForSeconds(1.0f);
    gameOverMenu->SetActive(true);
}

void LevelManager::PauseGame() {
    // Until the runner is set up there is no run to pause (a focus lost as the level opens).
    if (playerInput == nullptr) {
        return;
    }
    audioManager->ButtonClick();
    // A second press must not get past here: the runner is already stopped, and reading its state
    // again would overwrite what continuing has to restore.
    if (pauseMenu->activeSelf()) {
        return;
    }
    // Read before StopPlayer, so that it holds the state from before the pause.
    resumePlayerOnContinue = playerInput->started();
    playerInput->StopPlayer();
    pauseMenu->SetActive(true);
    // Nothing of the level moves behind the menu: the enemies, particles, animations, timed routines and
    // the music's fades hold (the music itself plays on). The menus do not depend on game time.
    HoldGameTime(true);
}

void LevelManager::ContinueFromPauseMenu() {
    audioManager->ButtonClick();
    pauseMenu->SetActive(false);
    HoldGameTime(false);
    if (resumePlayerOnContinue) {
        playerInput->StartPlayer();
    }
}

void LevelManager::HoldGameTime(bool hold) {
    world().time().timeScale = hold ? 0.0f : 1.0f;
}

void LevelManager::ContinueToGame() {
    audioManager->ButtonClick();
    RewardPlayer();
}

// Without an ad manager or a loaded video nothing happens and the game-over menu stays open.
void LevelManager::RewardPlayer() {
    // The conditional yields a temporary shared pointer that the reference keeps alive, so the
    // video is held until this method returns.
    const std::shared_ptr<engine::RewardedAd>& video =
        adManager != nullptr ? adManager->rewardBasedVideo : nullptr;
    if (video == nullptr || !video->IsLoaded()) {
        return;
    }
    // Must come before `rewardSource` is replaced, or the earlier video could no longer be
    // unsubscribed. It also keeps repeated presses from adding the handler twice to one video.
    StopListeningForReward();
    video->OnUserEarnedReward.Add(this, &LevelManager::RewardEarned);
    rewardSource = video;
    adManager->ShowRewardBasedVideo();
}

void LevelManager::RewardEarned(const engine::Reward& /*reward*/) {
    engine::Log::Info("Player Rewarded.");
    // One showing gives one reward; another continue has to subscribe again.
    StopListeningForReward();
    playerHealth = kStartHealth;
    healthUI->UpdateText();
    gameOverMenu->SetActive(false);
    playerInput->ResetPlayerPosition();
}

// May be called at any time: with no video awaited, or one already freed, it only clears the
// pointer.
void LevelManager::StopListeningForReward() {
    if (const std::shared_ptr<engine::RewardedAd> video = rewardSource.lock()) {
        video->OnUserEarnedReward.Remove(this, &LevelManager::RewardEarned);
    }
    rewardSource.reset();
}

void LevelManager::ReturnToLevelSelectionMenuWithoutAds() {
    HoldGameTime(false);
    audioManager->ButtonClick();
    sceneController->LoadSceneSingle("MainMenuScene", true);
}

engine::Routine LevelManager::ReturnToLevelSelectionMenuWithAds() {
    audioManager->ButtonClick();
    co_await engine::NextFrame();
    sceneController->LoadSceneSingle("MainMenuScene", true);
}

void LevelManager::RetryLevel() {
    // The fade and the load run in game time, which the pause menu holds.
    HoldGameTime(false);
    audioManager->ButtonClick();
    audioManager->StopMusic(1.0f);
    sceneController->LoadLevelAsycn(world().activeScene().name);
}

// A weaker replay still shows its own stars on the screen, while the stored best is left alone.
// The next level is unlocked whatever the star count, even 0.
void LevelManager::OnLevelFinished() {
    ReportMilestone();
    engine::PreferenceStore& prefs = engine::PreferenceStore::Instance();
    const std::string starsKey =
        GameController::LevelStarsKey(SceneController::currentAct, SceneController::currentLevel);
    const std::int32_t storedStars = prefs.GetInt(starsKey, 0);
    levelCompleteMenu->SetActive(true);
    starCount = StarCount(levelCoins, totalCoins);
    // Another run of the game on the same saves may have stored more since: the larger stays.
    if (starCount > storedStars) {
        prefs.SetIntAtLeast(starsKey, starCount);
    }
    levelFinished = true;
    levelCompleteUI->AnimateLevelCompleteMenu(starCount);
    CheckUnlock();
}

void LevelManager::ReportMilestone() const {
    const std::int32_t act = SceneController::currentAct;
    const std::int32_t level = SceneController::currentLevel;
    if (act == 1 && level == 1) {
        AnalyticsManager::Instance().ReportLevelOneCompleted();
    } else if (act == 1 && level == 4) {
        AnalyticsManager::Instance().ReportActOneFinished();
    } else if (act == 4 && level == 4) {
        AnalyticsManager::Instance().ReportGameFinished();
    }
}

std::int32_t LevelManager::StarCount(std::int32_t levelCoins, std::int32_t totalCoins) {
    // Dividing by a zero total would give a value that cannot be converted to an integer.
    if (totalCoins == 0) {
        return 0;
    }
    const float share = static_cast<float>(levelCoins) / static_cast<float>(totalCoins);
    const float quarters = 4.0f * share;
    // Rounds down: 25 of 43 coins is 2.33 quarters, so 2 stars. All 43 make 4 quarters, which the
    // cap brings to 3.
    return std::min(kMaxStars, static_cast<std::int32_t>(std::floor(quarters)));
}

// The level after the last of an act is the first of the next: act 1, level 2 unlocks act 1, level
// 3, and act 1, level 4 unlocks act 2, level 1. An unlock already stored is not written again.
void LevelManager::CheckUnlock() {
    const std::int32_t act = SceneController::currentAct;
    const std::int32_t level = SceneController::currentLevel;
    // After act 4, level 4 this names act 5, level 1: written like any other, shown by no screen.
    const bool lastOfAct = level >= GameController::levelCount;
    const std::int32_t nextAct = lastOfAct ? act + 1 : act;
    const std::int32_t nextLevel = lastOfAct ? 1 : level + 1;
    engine::PreferenceStore& prefs = engine::PreferenceStore::Instance();
    const std::string key = GameController::LevelUnlockedKey(nextAct, nextLevel);
    if (prefs.GetInt(key, 0) == 0) {
        prefs.SetIntAtLeast(key, 1);
    }
}

} // namespace game
