#pragma once
// A level as the level scenes build it (see level_fixture.hpp), for the death, the rescue bubble and the
// level menus: with checkpoints under "DeadPositions", the language table and, on request, the ad
// manager over the house network.

#include "engine/ads/ads.hpp"
#include "game/level/level_fixture.hpp"

#include <memory>
#include <string>
#include <vector>

namespace game {
class AdManager;
}

namespace test {

struct RescueLevel : LevelFixture {
    // Checkpoints at these x (feet at `checkpointY`), in this child order.
    RescueLevel(const std::vector<std::string>& rows, engine::Vector3 runnerFeet,
                std::vector<float> checkpointXs, float checkpointY = 1.0f);
    ~RescueLevel();

    game::AdManager* adManager = nullptr;

    // An ad manager on the house network in `mode`, initialised and with its first ads asked for.
    void AddAdManager(engine::HouseNetworkMode mode);
    void Tap();
    // The tap alert's copy under the canvas, or null.
    engine::SceneObject* TapAlert() const;
};

} // namespace test
