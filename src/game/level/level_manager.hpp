#pragma once
// The hub of a level scene: starts the level in its timed sequence, counts the coins against the level's
// coin total and drives the coin label and the star bar, keeps the runner's two health points and opens
// the game-over menu after the last, pauses and resumes the run, and at the finish reports milestones,
// scores and saves the stars, shows the level-complete screen and unlocks the next level. One per level
// scene; the other level behaviours find it by type.

#include "engine/core/behaviour.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <memory>

namespace engine {
class RewardedAd;
class UiText;
struct Reward;
} // namespace engine

namespace game {

class AdManager;
class AudioManager;
class CameraFollow;
class CoinUI;
class HealthUI;
class LevelCompleteUI;
class PlayerInput;
class SceneController;
class StarUI;

class LevelManager : public engine::BehaviourOf<LevelManager> {
public:
    static constexpr std::int32_t kStartHealth = 2;
    static constexpr std::int32_t kCoinsPerMachine = 4;
    static constexpr std::int32_t kMaxStars = 3;

    std::int32_t levelCoins = 0;
    std::int32_t playerHealth = kStartHealth;
    std::int32_t totalCoins = 0;

private:
    PlayerInput* playerInput = nullptr;
    CameraFollow* cameraFollow = nullptr;
    HealthUI* healthUI = nullptr;
    CoinUI* coinUI = nullptr;
    StarUI* starUI = nullptr;
    LevelCompleteUI* levelCompleteUI = nullptr;
    engine::UiText* levelTitle = nullptr;
    // For the rewarded continue of the game-over menu.
    AdManager* adManager = nullptr;
    SceneController* sceneController = nullptr;

public:
    // Inactive until opened.
    engine::SceneObject* gameOverMenu = nullptr;
    engine::SceneObject* levelCompleteMenu = nullptr;
    engine::SceneObject* pauseMenu = nullptr;
    // The tap alert shown while the runner waits in the rescue bubble, made under `canvasTransform`.
    engine::ObjectTemplate touchAlertPrefab;
    engine::SceneObject* canvasTransform = nullptr;

private:
    AudioManager* audioManager = nullptr;

public:
    void Start() override;
    void OnDestroy() override;

    // One coin collected or one surprise box opened.
    void AddCoins();
    // The top bar's pause button.
    void PauseGame();
    // The pause menu's continue button.
    void ContinueFromPauseMenu();
    // The game-over menu's continue button: a watched rewarded video gives full health and the rescue
    // bubble.
    void ContinueToGame();
    // The game-over menu's back button and the pause menu's exit button.
    void ReturnToLevelSelectionMenuWithoutAds();
    // The level-complete screen's continue button, started there as a timed routine: one frame later.
    engine::Routine ReturnToLevelSelectionMenuWithAds();
    // The retry buttons of the pause menu and the level-complete screen: the level again from its start,
    // behind the fade and the loading screen.
    void RetryLevel();
    void OnLevelFinished();
    void CheckUnlock();

    // The stars a finish with `levelCoins` of `totalCoins` earns: a quarter of the total or more gives 1, a
    // half 2, three quarters (or more than the total) 3; a total of 0 gives 0.
    static std::int32_t StarCount(std::int32_t levelCoins, std::int32_t totalCoins);

    // For the run report: whether the level was finished, and with how many stars.
    bool finished() const { return levelFinished; }
    std::int32_t finishStars() const { return starCount; }

private:
    engine::Routine StartLevel();
    void CalculateTotalCoins();
    void OnPlayerDead();
    engine::Routine OpenDeadMenu();
    void RewardPlayer();
    void RewardEarned(const engine::Reward& reward);
    void StopListeningForReward();
    // Game time stands still while the pause menu is up; leaving the level lets it run again.
    void HoldGameTime(bool hold);
    void ShowLevelTitle();
    void ReportMilestone() const;

    engine::Ref<PlayerInput> subscribedTo;
    // The video whose reward is awaited: a video closed early keeps its subscription until it is replaced.
    std::weak_ptr<engine::RewardedAd> rewardSource;
    // Whether the runner ran when the pause menu opened: a pause during the rescue bubble or after the
    // last death must not start it on continue.
    bool resumePlayerOnContinue = false;
    bool levelFinished = false;
    std::int32_t starCount = 0;
};

} // namespace game
