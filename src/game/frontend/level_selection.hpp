#pragma once
// The level-selection map of the main-menu scene: sixteen levels in four acts, each with its button,
// padlock, three stars and the connector before it, and the marker on the furthest unlocked level. It
// rebuilds itself from the saved progress every time it is shown. A level button loads its level behind
// the scene controller's fade and loading screen, the tutorial button loads the tutorial at once, and
// the back button slides the map away and shows the main menu again.

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/sprite.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class UiImage;
class UiText;
} // namespace engine

namespace game {

class AudioManager;
class SceneController;

class LevelSelection : public engine::BehaviourOf<LevelSelection> {
public:
    // --- Set by the scene content ---
    engine::UiText* levelSelectionTitle = nullptr;
    engine::UiText* springTitle = nullptr;
    engine::UiText* summerTitle = nullptr;
    engine::UiText* autumnTitle = nullptr;
    engine::UiText* winterTitle = nullptr;
    engine::Color starOnColor = engine::Color::White();
    engine::Color starOffColor = engine::Color::White();
    engine::Color unlockedColor = engine::Color::White();
    engine::Color lockedColor = engine::Color::White();
    engine::Color connectorOn = engine::Color::White();
    engine::Color connectorOff = engine::Color::White();
    engine::Sprite unlockedLevelButtonSprite;
    engine::Sprite lockedLevelButtonSprite;
    // The main menu, shown again when the map is closed, and the map itself.
    engine::SceneObject* mainMenu = nullptr;
    engine::SceneObject* levelSelectionMenu = nullptr;
    // Indexed by button b = 4 (act - 1) + (level - 1); each button's object also carries a UI button and
    // an animator with the state "CurrentLevel".
    std::vector<engine::UiImage*> levelButtonImages;
    std::vector<engine::UiImage*> lockerImages;
    // Three per level: 3b, 3b + 1, 3b + 2.
    std::vector<engine::UiImage*> starImages;
    // Three per act, before levels 2, 3 and 4: act 1 uses 0 to 2, act 4 uses 9 to 11.
    std::vector<engine::UiImage*> connectorImages;
    std::vector<engine::UiText*> levelNumberTexts;
    // Laid over the map while a transition runs, so that it takes no further taps.
    engine::SceneObject* menuDisabler = nullptr;

    void OnEnable() override;

    // A level button's level code ("11" ... "44"), or "TutorialScene" from the tutorial button.
    void OpenLevel(const std::string& levelName);
    // The back button.
    void CloseLevelSelectionMenu();

    // Timed routines.
    engine::Routine CloseMenu();
    engine::Routine OpenTutorialLevel();

protected:
    std::optional<engine::Routine> RoutineByName(std::string_view name, std::string argument) override;

private:
    void UpdateLevels();
    void ShowLockedLevel(int button);
    void ShowUnlockedLevel(int act, int level, int button);
    engine::Routine OpenLevelAsync(std::string levelName);

    engine::Animator* animator = nullptr;
    AudioManager* audioManager = nullptr;
    SceneController* sceneController = nullptr;
};

} // namespace game
