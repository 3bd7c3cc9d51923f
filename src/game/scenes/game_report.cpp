#include "game/scenes/game_report.hpp"

#include "engine/core/json_writer.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "game/level/level_manager.hpp"
#include "game/player/player_input.hpp"

namespace game {

void WriteGameReport(engine::World& world, engine::JsonWriter& json) {
    if (const PlayerInput* player = world.FindObjectOfType<PlayerInput>()) {
        const engine::Vector3 p = player->sceneObject().position();
        json.Key("player").BeginObject();
        json.Member("x", p.x).Member("y", p.y).Member("state", ToString(player->state()));
        json.Key("velocity")
            .BeginObject()
            .Member("x", player->velocity.x)
            .Member("y", player->velocity.y)
            .EndObject();
        json.EndObject();
    }
    if (const LevelManager* level = world.FindObjectOfType<LevelManager>()) {
        json.Key("level").BeginObject();
        json.Member("coins", level->levelCoins).Member("totalCoins", level->totalCoins);
        json.Member("health", level->playerHealth).Member("finished", level->finished());
        json.Member("stars", level->finishStars()).EndObject();
    }
    if (const engine::Camera* camera = engine::Camera::main(world)) {
        const engine::Vector3 c = camera->sceneObject().position();
        json.Key("camera").BeginObject().Member("x", c.x).Member("y", c.y).EndObject();
    }
}

} // namespace game
