#pragma once
// Small worlds drawn as text for the runner's tests. Rows run top to bottom; the bottom row is cell y = 0
// and the left column x = 0. '#' solid ground (layer 9), '/' slope rising right, '\' slope rising left,
// '=' one-way platform (layer 14), 'o' small obstacle (layer 9, tagged "SmallObstacleTileMap"),
// 'E' an enemy box (layer 10), 'X' a bouncer box (layer 15), 'B' a brick (layer 9, "DynamicTileMap").

#include "engine/core/world.hpp"
#include "engine/tilemap/tile_map.hpp"

#include <string>
#include <vector>

namespace test {

struct FixtureWorld {
    engine::World world;
    engine::TileMap* ground = nullptr;
    engine::TileMap* oneWay = nullptr;
    engine::TileMap* obstacles = nullptr;
    engine::TileMap* bricks = nullptr;
    std::vector<engine::SceneObject*> enemies;
    std::vector<engine::SceneObject*> bouncers;

    explicit FixtureWorld(const std::vector<std::string>& rows);
    // Lets clips still being read finish before the world goes.
    ~FixtureWorld();
    // `frames` frames of the fixed frame time.
    void Step(int frames = 1);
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
    // Clicks the UI object at `path` ("Canvas/PauseMenu/Panel/ContinueButton") as a tap on it would: down
    // in one frame, up in the next.
    void Click(const std::string& path);

    static constexpr float kFrameTime = 1.0f / 60.0f;

    // The game's runner (not yet set up) with its feet at `feet`, and the audio manager it plays its cues
    // on, from the shipped content.
    engine::SceneObject& AddRunner(engine::Vector3 feet);
    // The main camera at `at`, showing `orthographicSize` units above and below it.
    engine::SceneObject& AddMainCamera(float orthographicSize, engine::Vector3 at = {});
};

// A floor `width` cells wide under `airRows` rows of air.
std::vector<std::string> FlatLevel(int width, int airRows);

} // namespace test
