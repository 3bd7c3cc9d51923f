#include "app/report.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/json_writer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/notices.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/scenes/game_report.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace app {
namespace {

// Every element of the user interface, active or not, in drawing order: its path, whether it is active,
// a button's interactable flag (and "focused" on the one the keys would press), a label's text, and its
// rectangle [x, y, width, height] in screen pixels from the top-left.
void WriteUi(engine::World& world, engine::JsonWriter& json) {
    const engine::UiSystem* ui = world.Find<engine::UiSystem>();
    if (ui == nullptr) {
        return;
    }
    std::vector<engine::UiElementInfo> elements;
    ui->Elements(elements);
    json.Key("ui").BeginArray();
    for (const engine::UiElementInfo& e : elements) {
        json.BeginObject();
        json.Member("path", e.object->Path());
        json.Member("active", e.active);
        if (e.button != nullptr) {
            json.Member("interactable", e.button->interactable);
            if (e.button == ui->focused()) {
                json.Member("focused", true);
            }
        }
        if (e.text != nullptr) {
            json.Member("text", e.text->text());
        }
        json.Key("rect").BeginArray();
        for (const float v : {e.screenMin.x, e.screenMin.y, e.screenSize.x, e.screenSize.y}) {
            json.Value(static_cast<double>(std::round(v * 10.0f) / 10.0f));
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
}

// Whether what the run wrote is saved: the changes still waiting for the file, whether saving them
// fails (not only waits for another process), and where a damaged store was set aside.
void WriteStore(const engine::PreferenceStore& store, engine::JsonWriter& json) {
    json.Key("store").BeginObject();
    json.Member("unsaved", static_cast<long long>(store.pendingChanges().size()));
    json.Member("savingFails", store.savingFails());
    if (!store.damagedCopy().empty()) {
        json.Member("damagedCopy", store.damagedCopy().string());
    }
    json.EndObject();
}

// The sounds started lately, oldest first: each clip's name and the time it started on the run's clock.
void WriteSounds(engine::World& world, engine::JsonWriter& json) {
    const engine::Audio* audio = world.Find<engine::Audio>();
    if (audio == nullptr) {
        return;
    }
    std::vector<engine::Audio::StartedSound> sounds;
    audio->RecentStarts(sounds);
    json.Key("sounds").BeginArray();
    for (const engine::Audio::StartedSound& sound : sounds) {
        json.BeginObject().Member("clip", sound.clip->name()).Member("time", sound.time).EndObject();
    }
    json.EndArray();
}

// The error line says why, as the system put it ("No such file or directory", "Is a directory", ...).
bool ReportNotWritten(const std::filesystem::path& file, int error) {
    engine::Log::Error("Report " + file.string() + " could not be written: " + std::strerror(error));
    return false;
}

} // namespace

std::string ReportJson(engine::World& world) {
    engine::JsonWriter json;
    json.BeginObject();
    json.Member("scene", world.activeScene().name);
    json.Member("buildIndex", world.activeScene().buildIndex);
    json.Member("frames", static_cast<long long>(world.time().frameCount));
    json.Member("time", world.time().time);
    game::WriteGameReport(world, json);
    const engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    json.Key("prefs").BeginObject();
    for (const auto& [key, value] : store.All()) {
        json.Member(key, value);
    }
    json.EndObject();
    WriteStore(store, json);
    if (const engine::Notices* notices = world.Find<engine::Notices>()) {
        json.Key("notices").BeginArray();
        for (const std::string& text : notices->shown()) {
            json.Value(text);
        }
        json.EndArray();
    }
    json.Key("log").BeginArray();
    for (const auto& line : engine::Log::Recent()) {
        json.Value(engine::Log::Format(line));
    }
    json.EndArray();
    WriteSounds(world, json);
    WriteUi(world, json);
    json.EndObject();
    return json.str();
}

bool WriteReport(engine::World& world, const std::filesystem::path& file) {
    const std::string text = ReportJson(world) + '\n';
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        return ReportNotWritten(file, errno);
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    const int writeError = errno;
    if (std::fclose(out) != 0 || !written) {
        return ReportNotWritten(file, written ? errno : writeError);
    }
    return true;
}

} // namespace app
