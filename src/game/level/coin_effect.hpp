#pragma once
// The coin pickup animation: one object per level that the tile-map behaviour moves to each coin
// collected or box opened and then asks to play its "UpAndDown" animation from the start.

#include "engine/core/behaviour.hpp"

#include <cstdint>

namespace engine {
class Animator;
}

namespace game {

class CoinEffect : public engine::BehaviourOf<CoinEffect> {
public:
    void Start() override;
    // Plays "UpAndDown" from its start, restarting it if it is playing.
    void PlayCoinAnimation();

private:
    void FindAnimator();

    engine::Animator* animator = nullptr;
    std::int32_t effectHash = 0;
};

} // namespace game
