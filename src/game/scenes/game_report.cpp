#include "game/scenes/game_report.hpp"

#include "engine/core/json_writer.hpp"
#include "engine/core/world.hpp"

namespace game {

void WriteGameReport(engine::World& world, engine::JsonWriter& json) {
    (void)world;
    (void)json;
}

} // namespace game
