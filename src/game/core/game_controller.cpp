#include "game/core/game_controller.hpp"

#include "engine/core/device.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/core/player_options.hpp"

namespace game {
namespace {

std::string LevelKey(std::int32_t act, std::int32_t level, const char* suffix) {
    return "level_" + std::to_string(act) + std::to_string(level) + suffix;
}

} // namespace

std::string GameController::LevelUnlockedKey(std::int32_t act, std::int32_t level) {
    return LevelKey(act, level, "_unlocked");
}

std::string GameController::LevelStarsKey(std::int32_t act, std::int32_t level) {
    return LevelKey(act, level, "_stars");
}

void GameController::OnCreate() {
    // The splash scene is never loaded again, so this object and the settings live for the whole run.
    world().MakePersistent(sceneObject());
    if (engine::Device::HasGyroscope()) {
        engine::Device::SetGyroscopeEnabled(false);
    }
    languageManager = std::make_unique<LanguageManager>();
    LoadPlayerData();
}

void GameController::Update() {
    PlayerOptions::KeepFullScreenSaved();
}

void GameController::LoadPlayerData() {
    const engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    if (store.GetInt("version") == version) {
        ads = store.GetInt("ads");
        sound = store.GetInt("sound");
        return;
    }
    ResetPlayerData();
}

// Data of another version (or none at all): every level locked with no stars, sound on.
//
// Another run of the game on the same saves may have started them afresh, and played, since this one
// read them: when the store holds this version by the time the reset is committed, the reset stands
// aside and what that run saved stays. So the delete is made unless the version is there, and each value
// of a fresh start is written only where its key is absent.
void GameController::ResetPlayerData() {
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    // This also drops the milestone flags and any key an older version left behind.
    store.DeleteAllUnless("version", version);
    for (std::int32_t act = 1; act < levelCount + 1; ++act) {
        for (std::int32_t level = 1; level < levelCount + 1; ++level) {
            store.SetIntIfAbsent(LevelUnlockedKey(act, level), 0);
            store.SetIntIfAbsent(LevelStarsKey(act, level), 0);
        }
    }
    ads = 1;
    sound = 1;
    // What SavePlayerData writes, in its order.
    store.SetIntIfAbsent("ads", ads);
    store.SetIntIfAbsent("sound", sound);
    store.SetIntIfAbsent("version", version);
}

void GameController::SavePlayerData() {
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    store.SetInt("ads", ads);
    store.SetInt("sound", sound);
    store.SetInt("version", version);
}

void GameController::SoundOnOff() {
    sound = sound <= 0 ? 1 : 0;
    SavePlayerData();
}

} // namespace game
