#include "app/report.hpp"

#include "engine/core/json_writer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/scenes/game_report.hpp"

#include <fstream>

namespace app {

bool WriteReport(engine::World& world, const std::filesystem::path& file) {
    engine::JsonWriter json;
    json.BeginObject();
    json.Member("scene", world.activeScene().name);
    json.Member("buildIndex", world.activeScene().buildIndex);
    json.Member("frames", static_cast<long long>(world.time().frameCount));
    json.Member("time", world.time().time);
    game::WriteGameReport(world, json);
    json.Key("prefs").BeginObject();
    for (const auto& [key, value] : engine::PreferenceStore::Instance().All()) {
        json.Member(key, value);
    }
    json.EndObject();
    json.Key("log").BeginArray();
    for (const auto& line : engine::Log::Recent()) {
        json.Value((line.level == engine::Log::Level::Error ? "error: " : "") + line.text);
    }
    json.EndArray();
    json.EndObject();

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << json.str() << '\n';
    if (!out) {
        engine::Log::Error("Report " + file.string() + " could not be written");
        return false;
    }
    return true;
}

} // namespace app
