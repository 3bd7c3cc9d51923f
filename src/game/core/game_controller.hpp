#pragma once
// The game's process-wide settings and the layout of everything it keeps between runs.

#include "engine/core/behaviour.hpp"
#include "game/core/language_manager.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

// Sits on a persistent object of the splash scene. On creation it builds the language table and loads the
// saved settings, or wipes and re-creates the saved data when it was written under another data version.
//
// Keys of the preference store: "version", "ads", "sound"; per level "level_<act><level>_unlocked"
// (0 locked, 1 unlocked) and "level_<act><level>_stars" (best star count, 0 to 3); the milestone flags
// "LevelOneFinished", "ActOneFinished" and "GameFinished" (absent or 0 until reported).
class GameController : public engine::BehaviourOf<GameController> {
public:
    // The saved "ads" value, carried to and from the store; 1 after a data reset.
    static inline std::int32_t ads = 0;
    // The sound setting: 1 on, 0 off (any other stored value is kept as it is).
    static inline std::int32_t sound = 0;
    // The data version of this program; saved data of any other version is wiped at start-up.
    static constexpr std::int32_t version = 2;
    // The number of acts, and also the number of levels in each act.
    static inline std::int32_t levelCount = 4;
    // The one language table, through which every visible text is looked up.
    static inline std::unique_ptr<LanguageManager> languageManager;

    // Loads the settings, or performs the data reset when the stored version is not `version`.
    static void LoadPlayerData();
    // Writes "ads", "sound" and "version", in this order. The per-level keys are written by their writers.
    static void SavePlayerData();
    // Toggles `sound` (any value above 0 becomes 0, anything else 1) and saves.
    static void SoundOnOff();

    // "level_23_unlocked" and "level_23_stars" for act 2, level 3.
    static std::string LevelUnlockedKey(std::int32_t act, std::int32_t level);
    static std::string LevelStarsKey(std::int32_t act, std::int32_t level);

    void OnCreate() override;
    // Keeps the saved window mode in step with the window (F11, a full screen refused).
    void Update() override;

private:
    static void ResetPlayerData();
};

} // namespace game
