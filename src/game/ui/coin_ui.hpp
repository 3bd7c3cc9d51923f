#pragma once
// The coin label of the heads-up display: the coins collected in this level.

#include "engine/core/behaviour.hpp"

namespace engine {
class UiText;
}

namespace game {

class LevelManager;

class CoinUI : public engine::BehaviourOf<CoinUI> {
public:
    engine::UiText* coinText = nullptr;

    // Level start: finds the level manager and shows its count.
    void Initialize();
    // After each coin.
    void UpdateCoinUI();

private:
    LevelManager* levelManager = nullptr;
};

} // namespace game
