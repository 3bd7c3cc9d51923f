/*
 * Assembles a playable level on top of the tile world drawn from text rows, then lets a test place
 * pick-ups, move time on, fake a blow to the head and ask which sounds were heard. The constructor
 * goes from the runner to the camera and level manager and on to the interface, because the
 * interface builder takes both of the latter. Pick-ups go through the game's own builders. Sounds
 * are looked up in two places: the audio manager's sources tell what plays now, the engine's
 * record of starts tells what began and when.
 */
#include "game/level/level_fixture.hpp"

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/render/camera.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/level/camera_follow.hpp"
#include "game/level/level_manager.hpp"
#include "game/physics/layers.hpp"
#include "game/physics/player_controller.hpp"
#include "game/player/player_input.hpp"
#include "game/scenes/level_interface.hpp"
#include "game/scenes/level_pickups.hpp"

#include <algorithm>

namespace test {

LevelFixture::LevelFixture(const std::vector<std::string>& rows, engine::Vector3 runnerFeet)
    : FixtureWorld(rows) {
    // A level is played as some act and level (1-1 unless a test chose one).
    if (game::SceneController::currentAct == 0) {
        // The act and level are static and outlive this fixture, so 1-1 stays chosen for later
        // ones until somebody sets them back to 0. The check reads the act alone: a level chosen
        // with act 0 is overwritten.
        game::SceneController::currentAct = 1;
        game::SceneController::currentLevel = 1;
    }
    if (bricks == nullptr) {
        // Every level has its dynamic tile map, with bricks or without.
        engine::SceneObject& layer = world.CreateObject("Bricks");
        layer.SetTag("DynamicTileMap");
        layer.SetLayer(game::layers::kGround);
        // Filling the inherited pointer gives tests one way to reach the dynamic map, whether or
        // not the rows drew bricks.
        bricks = &layer.AddBehaviour<engine::TileMap>();
        bricks->SetTiles(nullptr, {0, 0}, 1, 1, {-1});
        layer.AddBehaviour<engine::TileMapCollider>();
    }
    engine::SceneObject& runner = AddRunner(runnerFeet);
    player = runner.GetBehaviour<game::PlayerInput>();
    controller = runner.GetBehaviour<game::PlayerController>();
    // Found, not made here, so the audio manager has to be in the world by now. SourcesPlaying
    // uses this pointer without a check.
    audio = world.FindObjectOfType<game::AudioManager>();
    world.Get<engine::Audio>().WaitForLoads();
    engine::SceneObject& camera = AddMainCamera(5.625f, {runnerFeet.x, 4.0f, -10.0f});
    camera.AddBehaviour<game::CameraFollow>();
    levelManager = &world.CreateObject("LevelManager").AddBehaviour<game::LevelManager>();
    game::BuildLevelInterface(world, camera, *levelManager);
    game::BuildPickupSupport(world);
}

engine::SceneObject& LevelFixture::AddCoin(engine::Vector3 at) {
    engine::SceneObject& coin = world.CreateObject("Coin");
    coin.SetPosition(at);
    game::BuildCoin(coin);
    return coin;
}

engine::SceneObject& LevelFixture::AddSupriseBox(engine::Cell cell) {
    engine::SceneObject& box = world.CreateObject("SupriseBox");
    // Moves from the cell's corner to its centre: cell (10, 5) puts the box at (10.5, 5.5).
    box.SetPosition({static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f, 0.0f});
    game::BuildSupriseBox(box);
    return box;
}

engine::SceneObject& LevelFixture::AddCoinMatic(engine::Vector3 at, int spawnCount,
                                                game::CoinDirection direction) {
    engine::SceneObject& machine = world.CreateObject("CoinMatic");
    machine.SetPosition(at);
    game::BuildCoinMatic(machine, game::CoinTemplate(world), spawnCount, direction);
    return machine;
}

void LevelFixture::StartLevel() {
    // At 60 frames a second, 30 frames make the half second and one more covers the frame in which
    // the level starts.
    Step(31);
}

void LevelFixture::StrikeFromBelow(engine::Collider& struck, engine::Vector2 point) {
    engine::RaycastHit hit;
    hit.point = point;
    // Pointing down, as the underside of a block does when it is hit from below. The event is
    // raised directly, so the runner need not be anywhere near the block.
    hit.normal = {0.0f, -1.0f};
    hit.collider = &struck;
    controller->onTopHit.Raise(hit);
}

int LevelFixture::SourcesPlaying(const engine::AudioClip* clip) const {
    std::vector<engine::AudioSource*> sources;
    audio->sceneObject().GetBehaviours(sources);
    int n = 0;
    for (const engine::AudioSource* s : sources) {
        n += s->clip() == clip && s->isPlaying() ? 1 : 0;
    }
    return n;
}

std::vector<double> LevelFixture::StartTimes(const engine::AudioClip* clip) const {
    std::vector<engine::Audio::StartedSound> started;
    world.Find<engine::Audio>()->RecentStarts(started);
    std::vector<double> times;
    for (const engine::Audio::StartedSound& s : started) {
        if (s.clip == clip) {
            times.push_back(s.time);
        }
    }
    return times;
}

int LevelFixture::StartsSince(const engine::AudioClip* clip, double since) const {
    const std::vector<double> times = StartTimes(clip);
    // The small allowance keeps a start that falls exactly on `since` from being lost to rounding.
    return static_cast<int>(
        std::count_if(times.begin(), times.end(), [&](double t) { return t >= since - 1e-6; }));
}

std::vector<engine::SceneObject*> LevelFixture::Coins() const {
    std::vector<engine::SceneObject*> coins;
    world.FindAllWithTag("Coin", coins);
    return coins;
}

std::vector<std::string> OpenLevel() {
    return FlatLevel(40, 6);
}

} // namespace test
