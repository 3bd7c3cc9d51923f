#include "game/level/coin_effect.hpp"

#include "engine/anim/animator.hpp"

namespace game {

void CoinEffect::Start() {
    FindAnimator();
}

void CoinEffect::PlayCoinAnimation() {
    // A coin may be collected in the frame the level starts, before this behaviour's first frame.
    if (animator == nullptr) {
        FindAnimator();
    }
    animator->Play(effectHash, 0, 0.0f);
}

void CoinEffect::FindAnimator() {
    animator = sceneObject().GetBehaviour<engine::Animator>();
    effectHash = engine::Animator::StringToHash("UpAndDown");
}

} // namespace game
