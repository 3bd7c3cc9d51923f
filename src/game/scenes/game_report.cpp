/*
 * Looks up the scene's objects through the world and writes what they hold as JSON sections, in
 * the order ads, player, level, camera. A section's key is written only after its source is found,
 * so a reader has to treat a missing section as "not in this scene". The helpers above the entry
 * point each open and close what they write, which leaves the writer at the caller's nesting level
 * for the next section.
 */
#include "game/scenes/game_report.hpp"

#include "engine/ads/ads.hpp"
#include "engine/ads/banner_view.hpp"
#include "engine/ads/rewarded_ad.hpp"
#include "engine/core/json_writer.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "game/level/level_manager.hpp"
#include "game/player/player_input.hpp"
#include "game/services/ad_manager.hpp"
#include "game/tutorial/player_tutorial_input.hpp"

#include <cmath>

namespace game {

namespace {

// [x, y, width, height] from the box's minimum corner, to a tenth.
void WriteRect(engine::JsonWriter& json, const char* key, const engine::Bounds& box) {
    // Each number is rounded on its own, halves away from zero: 0.25 becomes 2.5, then 3, then
    // 0.3, and -0.25 becomes -0.3. A corner plus a size can therefore miss the true far edge by up
    // to a tenth.
    json.Key(key).BeginArray();
    for (const float v : {box.min().x, box.min().y, box.size().x, box.size().y}) {
        json.Value(std::round(static_cast<double>(v) * 10.0) / 10.0);
    }
    json.EndArray();
}

// The ad manager's flags and what its ads are doing.
void WriteAds(engine::World& world, engine::JsonWriter& json) {
    const AdManager* ads = AdManager::instance;
    if (ads == nullptr) {
        return;
    }
    // Holding the shared pointer keeps the banner alive until the section is written.
    const std::shared_ptr<const engine::BannerView> banner = ads->banner();
    json.Key("ads").BeginObject();
    json.Member("initialized", ads->initialized);
    json.Member("bannerShown", banner != nullptr && banner->isVisible());
    if (banner != nullptr) {
        json.Member("bannerUnit", banner->adUnitId());
    }
    json.Member("videoLoaded", ads->rewardBasedVideo != nullptr && ads->rewardBasedVideo->IsLoaded());
    json.Member("bannerfailed", ads->bannerfailed);
    json.Member("videofailed", ads->videofailed);
    // Where on the screen the banner that shows lies.
    engine::Bounds where;
    // The rectangle is read only after the call returns true; otherwise the key is left out rather
    // than written with an unset box.
    if (const engine::Ads* sdk = world.Find<engine::Ads>(); sdk != nullptr && sdk->BannerOnScreen(where)) {
        WriteRect(json, "bannerRect", where);
    }
    json.EndObject();
}

// The level's runner or the tutorial's: where it is, its state and its velocity.
template <class Runner> void WritePlayer(engine::JsonWriter& json, const Runner& player) {
    // Works for both runner types because each offers a scene object, a state that ToString
    // accepts and a public velocity.
    const engine::Vector3 p = player.sceneObject().position();
    json.Key("player").BeginObject();
    json.Member("x", p.x).Member("y", p.y).Member("state", ToString(player.state()));
    json.Key("velocity")
        .BeginObject()
        .Member("x", player.velocity.x)
        .Member("y", player.velocity.y)
        .EndObject();
    json.EndObject();
}

} // namespace

void WriteGameReport(engine::World& world, engine::JsonWriter& json) {
    WriteAds(world, json);
    // The tutorial's runner is searched for only when the level's is absent, so the "player" key
    // is written at most once.
    if (const PlayerInput* player = world.FindObjectOfType<PlayerInput>()) {
        WritePlayer(json, *player);
    } else if (const PlayerTutorialInput* runner = world.FindObjectOfType<PlayerTutorialInput>()) {
        WritePlayer(json, *runner);
    }
    if (const LevelManager* level = world.FindObjectOfType<LevelManager>()) {
        json.Key("level").BeginObject();
        json.Member("coins", level->levelCoins).Member("totalCoins", level->totalCoins);
        json.Member("health", level->playerHealth).Member("finished", level->finished());
        json.Member("stars", level->finishStars()).EndObject();
    }
    if (const engine::Camera* camera = engine::Camera::main(world)) {
        const engine::Vector3 c = camera->sceneObject().position();
        json.Key("camera").BeginObject().Member("x", c.x).Member("y", c.y);
        // The world it shows, and where that is drawn on the screen.
        WriteRect(json, "view", camera->viewBounds());
        // Without a renderer the camera section still has its position and view, but no "rect".
        if (const engine::Renderer* renderer = world.Find<engine::Renderer>()) {
            WriteRect(json, "rect", renderer->viewport());
        }
        json.EndObject();
    }
}

} // namespace game
