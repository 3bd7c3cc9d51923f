#pragma once
// A level as the level scenes build it, on a small world drawn as text (see fixture_world.hpp): the
// runner, the main camera with its follow behaviour, the level manager with the level's interface, the
// pick-ups' support (coin effect, particles, tile-map behaviour, object pool), and the pick-ups a test
// places. The level starts with the first Step; the runner is set up half a second later.

#include "engine/core/world.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/fixture_world.hpp"
#include "game/level/coin_matic.hpp"
#include "game/level/level_manager.hpp"
#include "game/physics/player_controller.hpp"
#include "game/player/player_input.hpp"
#include "game/scenes/level_pickups.hpp"

#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Collider;
} // namespace engine

namespace test {

struct LevelFixture : FixtureWorld {
    explicit LevelFixture(const std::vector<std::string>& rows,
                          engine::Vector3 runnerFeet = {2.0f, 1.0f, 0.0f});

    game::LevelManager* levelManager = nullptr;
    game::PlayerInput* player = nullptr;
    game::PlayerController* controller = nullptr;
    game::AudioManager* audio = nullptr;

    // Pick-ups as the level files place them; made before the first Step, they count toward the total.
    engine::SceneObject& AddCoin(engine::Vector3 at);
    engine::SceneObject& AddSupriseBox(engine::Cell cell);
    engine::SceneObject& AddCoinMatic(engine::Vector3 at, int spawnCount, game::CoinDirection direction);

    // Steps until the level has set up the runner (0.5 s and a frame).
    void StartLevel();
    // The runner's head strikes `struck` at `point` going up (the controller's top hit).
    void StrikeFromBelow(engine::Collider& struck, engine::Vector2 point);
    // The sources of the audio manager now playing `clip` (a cue played once plays on one).
    int SourcesPlaying(const engine::AudioClip* clip) const;
    // When `clip` started, one-shots included, on the run's clock (game time while nothing paused it).
    std::vector<double> StartTimes(const engine::AudioClip* clip) const;
    // How often `clip` started at `since` or later.
    int StartsSince(const engine::AudioClip* clip, double since) const;
    // The objects tagged "Coin" active in the scene.
    std::vector<engine::SceneObject*> Coins() const;
};

// A floor 40 cells wide under six rows of air.
std::vector<std::string> OpenLevel();

} // namespace test
