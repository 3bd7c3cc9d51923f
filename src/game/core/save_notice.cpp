/*
 * Turns two store conditions into on-screen notices: a damaged file is checked for once, at
 * creation, and failing saves are polled each frame until reported. Both texts need
 * GameController::languageManager to be set already.
 */
#include "game/core/save_notice.hpp"

#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/notices.hpp"
#include "game/core/game_controller.hpp"

namespace game {

void SaveNotice::OnCreate() {
    world().MakePersistent(sceneObject());
    // The store set a damaged file aside when it was opened, before any scene.
    const std::filesystem::path& copy = engine::PreferenceStore::Instance().damagedCopy();
    if (!copy.empty()) {
        world().Get<engine::Notices>().Show(GameController::languageManager->GetString("saveddamaged") +
                                            "\n" + copy.string());
    }
}

void SaveNotice::Update() {
    if (toldNotSaved || !engine::PreferenceStore::Instance().savingFails()) {
        return;
    }
    // Never reset, so saving that recovers and fails again raises no second notice.
    toldNotSaved = true;
    world().Get<engine::Notices>().Show(GameController::languageManager->GetString("progressnotsaved"));
}

} // namespace game
