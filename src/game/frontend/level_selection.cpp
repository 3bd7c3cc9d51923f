/*
 * Redraws the level map from saved progress and starts the loading of whatever is chosen on it.
 * Enabling runs UpdateLevels, which walks the levels in order and hands each one to
 * ShowLockedLevel or ShowUnlockedLevel by a flat button index. OpenLevel checks its code, writes
 * the act and level into SceneController's static fields and leaves the loading to a routine that
 * waits first. OnEnable has to run before the button handlers, because they use the pointers it
 * looks up.
 */
#include "game/frontend/level_selection.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/game_controller.hpp"
#include "game/frontend/scene_controller.hpp"

namespace game {
namespace {

constexpr const char* kTutorialScene = "TutorialScene";

// A level code names an existing act and level: two digits, each 1 to 4.
bool IsLevelCode(std::string_view code) {
    // The upper bound is exclusive: with a levelCount of 4 it is '5', so "23" passes and "15" does
    // not.
    const auto inRange = [](char digit) { return digit >= '1' && digit < '1' + GameController::levelCount; };
    return code.size() == 2 && inRange(code[0]) && inRange(code[1]);
}

} // namespace

// The argument is moved into the routine's own by-value parameter, so the text outlives this call
// and the wait inside the routine.
std::optional<engine::Routine> LevelSelection::RoutineByName(std::string_view name, std::string argument) {
    if (name == "OpenLevelAsync") {
        return OpenLevelAsync(std::move(argument));
    }
    return std::nullopt;
}

void LevelSelection::OnEnable() {
    // The null scene controller marks the first enabling: lookups and translated titles are done
    // once, and the language manager must exist by then.
    if (sceneController == nullptr) {
        audioManager = world().FindObjectOfType<AudioManager>();
        sceneController = world().FindObjectOfType<SceneController>();
        const LanguageManager& language = *GameController::languageManager;
        levelSelectionTitle->SetText(language.GetString("yearroundtrip"));
        springTitle->SetText(language.GetString("act1"));
        summerTitle->SetText(language.GetString("act2"));
        autumnTitle->SetText(language.GetString("act3"));
        winterTitle->SetText(language.GetString("act4"));
    }
    UpdateLevels();
    if (animator == nullptr) {
        animator = sceneObject().GetBehaviour<engine::Animator>();
    }
    animator->Play("LevelSelectionOn");
    audioManager->PlaySwooshEffect();
}

// Keeps two running indices because an act has four buttons but three connectors. Act 2 level 1 is
// button 4 and uses no connector; act 2 level 2 is button 5 and uses connector 3.
void LevelSelection::UpdateLevels() {
    const engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    int button = 0;
    int connector = 0;
    int lastUnlocked = 0;
    for (int act = 1; act <= GameController::levelCount; ++act) {
        for (int level = 1; level <= GameController::levelCount; ++level) {
            const bool unlocked = store.GetInt(GameController::LevelUnlockedKey(act, level)) > 0;
            // The first level of an act has no connector before it.
            if (button % 4 != 0) {
                connectorImages[connector]->color = unlocked ? connectorOn : connectorOff;
                ++connector;
            }
            if (unlocked) {
                ShowUnlockedLevel(act, level, button);
                lastUnlocked = button;
            } else {
                ShowLockedLevel(button);
            }
            ++button;
        }
    }
    // The marker goes to the last unlocked level in map order, even past a locked one, and to
    // button 0 when none is unlocked.
    levelButtonImages[lastUnlocked]->sceneObject().GetBehaviour<engine::Animator>()->Play("CurrentLevel");
}

// The stars are set to the off colour as well as hidden, because ShowUnlockedLevel leaves stars
// beyond a positive count as it finds them.
void LevelSelection::ShowLockedLevel(int button) {
    engine::UiImage& image = *levelButtonImages[button];
    image.sprite = lockedLevelButtonSprite;
    image.color = lockedColor;
    image.sceneObject().GetBehaviour<engine::UiButton>()->interactable = false;
    lockerImages[button]->sceneObject().SetActive(true);
    for (int star = 3 * button; star < 3 * button + 3; ++star) {
        starImages[star]->sceneObject().SetActive(false);
        starImages[star]->color = starOffColor;
    }
}

void LevelSelection::ShowUnlockedLevel(int act, int level, int button) {
    engine::UiImage& image = *levelButtonImages[button];
    image.sprite = unlockedLevelButtonSprite;
    image.color = unlockedColor;
    image.sceneObject().GetBehaviour<engine::UiButton>()->interactable = true;
    lockerImages[button]->sceneObject().SetActive(false);
    engine::UiText& number = *levelNumberTexts[button];
    number.sceneObject().SetActive(true);
    number.SetText(std::to_string(act) + "-" + std::to_string(level));
    const int count = engine::PreferenceStore::Instance().GetInt(GameController::LevelStarsKey(act, level));
    for (int star = 3 * button; star < 3 * button + 3; ++star) {
        starImages[star]->sceneObject().SetActive(true);
        if (count <= 0) {
            starImages[star]->color = starOffColor;
        }
    }
    // Stars beyond the count keep the colour they have.
    for (int star = 3 * button; star < 3 * button + count && star < 3 * button + 3; ++star) {
        // Button 5 with a count of 2 colours stars 15 and 16; the second bound keeps a count above
        // 3 off the next level's stars.
        starImages[star]->color = starOnColor;
    }
}

void LevelSelection::OpenLevel(const std::string& levelName) {
    // Only the scene content calls this; a code it should never pass loads nothing.
    if (levelName != kTutorialScene && !IsLevelCode(levelName)) {
        engine::Log::Error("No level has the code \"" + levelName + "\": nothing is loaded");
        return;
    }
    audioManager->ButtonClick();
    audioManager->StopMusic(1.0f);
    if (levelName == kTutorialScene) {
        StartRoutine(OpenTutorialLevel());
        return;
    }
    // Set before the routine starts, since the loading screen builds its titles from them: "23"
    // gives act 2 and level 3.
    SceneController::currentAct = levelName[0] - '0';
    SceneController::currentLevel = levelName[1] - '0';
    StartRoutine("OpenLevelAsync", levelName);
}

engine::Routine LevelSelection::OpenLevelAsync(std::string levelName) {
    menuDisabler->SetActive(true);
    co_await engine::WaitForSeconds(0.5f);
    sceneController->LoadLevelAsycn("Level" + levelName);
}

engine::Routine LevelSelection::OpenTutorialLevel() {
    SceneController::currentLevel = 0;
    SceneController::currentAct = 0;
    menuDisabler->SetActive(true);
    co_await engine::WaitForSeconds(0.5f);
    sceneController->LoadSceneSingle(kTutorialScene, false);
}

void LevelSelection::CloseLevelSelectionMenu() {
    StartRoutine(CloseMenu());
}

engine::Routine LevelSelection::CloseMenu() {
    menuDisabler->SetActive(true);
    audioManager->ButtonClick();
    co_await engine::WaitForSeconds(0.1f);
    animator->Play("LevelSelectionOff");
    audioManager->PlaySwooshEffect();
    co_await engine::WaitForSeconds(0.5f);
    // The cover comes off before the map is hidden, so the map takes taps the next time it is
    // shown.
    menuDisabler->SetActive(false);
    mainMenu->SetActive(true);
    levelSelectionMenu->SetActive(false);
}

} // namespace game
