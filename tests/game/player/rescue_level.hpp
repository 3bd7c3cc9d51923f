#pragma once
// A level as the level scenes build it, on a small world drawn as text (see fixture_world.hpp), for the
// death, the rescue bubble and the level menus: the runner, the follow camera, the level manager with
// the level's interface, checkpoints under "DeadPositions", the language table and, on request, the ad
// manager over the house network. The level starts with the first Step; StartLevel runs it until the
// runner is set up.

#include "engine/ads/ads.hpp"
#include "game/fixture_world.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace game {
class AdManager;
class AudioManager;
class LevelManager;
class PlayerController;
class PlayerInput;
} // namespace game

namespace test {

struct RescueLevel : FixtureWorld {
    // Checkpoints at these x (feet at `checkpointY`), in this child order.
    RescueLevel(const std::vector<std::string>& rows, engine::Vector3 runnerFeet, std::vector<float> checkpointXs,
                float checkpointY = 1.0f);
    ~RescueLevel();

    game::LevelManager* levelManager = nullptr;
    game::PlayerInput* player = nullptr;
    game::PlayerController* controller = nullptr;
    game::AudioManager* audio = nullptr;
    game::AdManager* adManager = nullptr;

    // An ad manager on the house network in `mode`, initialised and with its first ads asked for.
    void AddAdManager(engine::HouseNetworkMode mode);
    // Steps until the level has set up the runner (0.5 s and a frame).
    void StartLevel();
    void Tap();
    // Clicks the UI object at `path` ("Canvas/PauseMenu/Panel/ContinueButton") as a tap on it would.
    void Click(const std::string& path);
    // Steps until `condition` holds, at most `limit` frames; false when it never did.
    template <class F> bool StepUntil(F&& condition, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) {
                return true;
            }
            Step();
        }
        return condition();
    }
    double Now() const { return world.time().time; }
    // The audio manager's sources now playing `clip`.
    int SourcesPlaying(const engine::AudioClip* clip) const;
    // The tap alert's copy under the canvas, or null.
    engine::SceneObject* TapAlert() const;
};

} // namespace test
