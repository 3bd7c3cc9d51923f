#pragma once
// The level-complete screen. Enabled, it shows its title (the word for level, then act and level) and the
// coins taken out of the level's total, and plays the pop-up sound; told the star count, it lights the
// earned stars 0.35 s apart, each with a burst and the star sound, and a frame later shows the continue
// button, which returns to the level map, and the retry button, which plays the level again.

#include "engine/core/behaviour.hpp"

#include <cstdint>
#include <vector>

namespace engine {
class Animator;
class ParticleEmitter;
class UiText;
} // namespace engine

namespace game {

class AudioManager;
class LevelManager;

class LevelCompleteUI : public engine::BehaviourOf<LevelCompleteUI> {
public:
    static constexpr float kStarInterval = 0.35f;
    static constexpr int kStarBurst = 20;

    // First to third star, and their bursts in the same order.
    std::vector<engine::Animator*> starAnimators;
    std::vector<engine::ParticleEmitter*> starParticles;
    // Inactive until the star animation ends.
    engine::SceneObject* continueButton = nullptr;
    engine::SceneObject* retryButton = nullptr;
    engine::UiText* levelCompleteTitle = nullptr;
    // "coins/total".
    engine::UiText* coinsText = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void AnimateLevelCompleteMenu(std::int32_t starCount);

private:
    engine::Routine AnimateLevelCompletion(std::int32_t starCount);
    void ShowButtons();

    LevelManager* levelManager = nullptr;
    AudioManager* audioManager = nullptr;
};

} // namespace game
