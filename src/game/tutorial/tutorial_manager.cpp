/*
 * Each Update compares the runner's x with the next tutorial point, and reaching it opens a pop-up
 * and stops the player. DismissPopUp moves tutorialIndex on and starts the player again.
 * showingTutorial, set by the SpawnPopUp forms and cleared by the handlers here, keeps Update from
 * opening another pop-up meanwhile. A death runs beside this as a chain of callbacks and routines
 * (pop-up, respawn, second pop-up, wait for a tap), none of which changes tutorialIndex.
 */
#include "game/tutorial/tutorial_manager.hpp"

#include "engine/input/input.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/game_controller.hpp"
#include "game/core/language_manager.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/level/camera_follow.hpp"
#include "game/tutorial/player_tutorial_input.hpp"
#include "game/tutorial/tutorial_pop_up.hpp"

namespace game {

// Translates the pointers that are wired up from outside; the managers and the player are looked
// up by Start instead.
void TutorialManager::RemapReferences(const engine::CloneMap& map) {
    for (engine::SceneObject*& point : tutorialPoints) {
        point = map.Map(point);
    }
    popUpParent = map.Map(popUpParent);
    backButton = map.Map(backButton);
}

void TutorialManager::Start() {
    audioManager = world().FindObjectOfType<AudioManager>();
    cameraFollow = world().FindObjectOfType<CameraFollow>();
    playerInput = world().FindObjectOfType<PlayerTutorialInput>();
    // Update reads the position of this object, so a PlayerTutorialInput has to exist in the world
    // by now.
    player = &playerInput->sceneObject();

    playerInput->onPlayerDead.Add(this, &TutorialManager::OnPlayerDead);
    playerInput->onPlayerMovedToPosition.Add(this, &TutorialManager::OnPlayerMovedToDeadPosition);

    levelManager = world().FindObjectOfType<SceneController>();
    cameraFollow->Initialize();

    // The way back is offered only to a player who has finished the tutorial before.
    backButton->SetActive(engine::PreferenceStore::Instance().GetInt(GameController::LevelUnlockedKey(1, 1)) >
                          0);

    StartRoutine(Invoke([this] { StartTutorial(); }, kStartDelay));
}

void TutorialManager::StartTutorial() {
    audioManager->PlayTutorialMusic();
    playerInput->StartPlayer();
}

void TutorialManager::Update() {
    if (tutorialIndex >= static_cast<std::int32_t>(tutorialPoints.size())) {
        return;
    }
    // Points are taken strictly in order: at index 2 only the third point's x counts. If the
    // runner is already past the next one as well, that pop-up opens in a later Update, once this
    // one is answered.
    if (player->position().x >= tutorialPoints[tutorialIndex]->position().x && !showingTutorial) {
        SpawnPopUp();
    }
}

TutorialPopUp& TutorialManager::CreatePopUp() {
    audioManager->PlayPopUpEffect();
    engine::SceneObject& copy = world().Instantiate(popUpPrefab, *popUpParent);
    currentPrefab = &copy;
    copy.SetLocalScale({1.0f, 1.0f, 1.0f});
    return *copy.GetBehaviour<TutorialPopUp>();
}

// Only this form stops the player, which pairs with DismissPopUp starting it again.
// tutorialDescriptions needs an entry for every index of tutorialPoints.
void TutorialManager::SpawnPopUp() {
    CreatePopUp().Initialize(Localized(tutorialDescriptions[tutorialIndex]), true);
    showingTutorial = true;
    playerInput->StopPlayer();
}

void TutorialManager::SpawnPopUp(const std::string& description) {
    CreatePopUp().Initialize(description, false);
    showingTutorial = true;
}

void TutorialManager::SpawnPopUp(const std::string& description, std::function<void()> callback) {
    CreatePopUp().Initialize(description, false, std::move(callback));
    showingTutorial = true;
}

void TutorialManager::DismissPopUp() {
    audioManager->ButtonClick();
    // Tested before the increment below and counted from 0: the fifth pop-up is index 4, and
    // tutorialIndex leaves here as 5.
    if (tutorialIndex == kLastPoint) {
        // Start reads this same key to decide whether the back button is shown.
        engine::PreferenceStore::Instance().SetIntAtLeast(GameController::LevelUnlockedKey(1, 1), 1);
        levelManager->LoadSceneSingle("MainMenuScene", true);
    } else if (tutorialIndex == kJumpPoint) {
        playerInput->EnableJump();
    }
    showingTutorial = false;
    ++tutorialIndex;
    if (engine::SceneObject* shown = currentPrefab.Get()) {
        world().Destroy(*shown);
    }
    // At the last point too, in this same call, before the new scene takes over.
    playerInput->StartPlayer();
}

void TutorialManager::ReturnToMainMenu() {
    levelManager->LoadLevelAsycn("MainMenuScene");
}

void TutorialManager::OnPlayerDead() {
    StartRoutine(
        WaitForOneSeconds([this] { SpawnPopUp(Localized("tut7"), [this] { MovePlayerToRespawn(); }); }));
}

// tutorialIndex stays as it is, so points answered before the death do not open again.
void TutorialManager::MovePlayerToRespawn() {
    audioManager->ButtonClick();
    if (engine::SceneObject* shown = currentPrefab.Get()) {
        world().Destroy(*shown);
    }
    showingTutorial = false;
    playerInput->ResetPlayerPosition();
}

void TutorialManager::OnPlayerMovedToDeadPosition() {
    SpawnPopUp(Localized("tut8"), [this] { StartClickListener(); });
}

void TutorialManager::StartClickListener() {
    audioManager->ButtonClick();
    if (engine::SceneObject* shown = currentPrefab.Get()) {
        world().Destroy(*shown);
    }
    showingTutorial = false;
    StartRoutine(BubbleBurstListener());
}

engine::Routine TutorialManager::BubbleBurstListener() {
    engine::SceneObject& touchIcon = world().Instantiate(touchIconPrefab, *popUpParent);
    engine::SceneObjectRef icon = &touchIcon;
    co_await engine::WaitForSeconds(kTapListenDelay);
    const engine::Input& input = world().Get<engine::Input>();
    bool tapped = false;
    while (!tapped) {
        tapped = input.touchEnded();
        // This wait also follows the check that saw the tap, so the icon goes and playerStarted is
        // set one frame later.
        co_await engine::NextFrame();
    }
    if (engine::SceneObject* shown = icon.Get()) {
        world().Destroy(*shown);
    }
    PlayerTutorialInput::playerStarted = true;
}

// The callback is taken by value so that the coroutine keeps its own copy; a reference could
// dangle once the routine is suspended.
engine::Routine TutorialManager::WaitForOneSeconds(std::function<void()> callback) {
    co_await engine::WaitForSeconds(kDeathPopUpDelay);
    callback();
}

engine::Routine TutorialManager::Invoke(std::function<void()> callback, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    callback();
}

std::string TutorialManager::Localized(const std::string& key) {
    return GameController::languageManager->GetString(key);
}

} // namespace game
