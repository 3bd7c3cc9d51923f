#pragma once
// The game's part of the run report: the ads, and sections that exist only in some scenes (player, level,
// camera).

namespace engine {
class JsonWriter;
class World;
} // namespace engine

namespace game {

// Writes the members that apply to the current scene into the open report object.
void WriteGameReport(engine::World& world, engine::JsonWriter& json);

} // namespace game
