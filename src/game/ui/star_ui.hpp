#pragma once
// The star bar of the heads-up display: a bar as wide as the share of the level's coin total collected
// (wider than full when more were collected than counted), and three stars that light one at a time, with
// a sound, an animation and a burst, as the share passes a quarter, a half and three quarters.

#include "engine/core/behaviour.hpp"

#include <cstdint>

namespace engine {
class Animator;
class ParticleEmitter;
class UiRect;
} // namespace engine

namespace game {

class AudioManager;
class LevelManager;

class StarUI : public engine::BehaviourOf<StarUI> {
public:
    static constexpr int kStarBurst = 10;

    engine::Animator* star1AC = nullptr;
    engine::Animator* star2AC = nullptr;
    engine::Animator* star3AC = nullptr;
    engine::Animator* barAC = nullptr;
    engine::ParticleEmitter* star1PS = nullptr;
    engine::ParticleEmitter* star2PS = nullptr;
    engine::ParticleEmitter* star3PS = nullptr;
    engine::UiRect* starBarTransform = nullptr;

private:
    LevelManager* levelManager = nullptr;
    float starBarMaxXSize = 0.0f;
    float starBarYSize = 0.0f;
    std::int32_t currentStarLevel = 0;
    AudioManager* audioManager = nullptr;

public:
    // Level start: finds its collaborators, takes the bar's laid-out size as the full bar, empties it.
    void Initialize();
    // After each coin: the bar's width from the share, then a new star if one is due.
    void UpdateStarBar();
    // Lights the next star when the share is above its threshold; at most one per call.
    void CheckStarLevel();

    std::int32_t starsLit() const { return currentStarLevel; }
    float fullWidth() const { return starBarMaxXSize; }

private:
    float Share() const;
    void SetBarSize(float width);
};

} // namespace game
