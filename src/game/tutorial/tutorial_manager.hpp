#pragma once
// Runs the tutorial's script. One second after the scene starts the runner runs; each time it reaches the
// next tutorial point it freezes under a pop-up with that point's instruction, and the pop-up's button
// lets it go on. Answering the fifth allows jumping; answering the seventh unlocks level 1-1 and returns
// to the level-selection map. A death brings two pop-ups of its own: one before the carry back, one
// before the tap that bursts the rescue bubble.

#include "engine/core/behaviour.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

class AudioManager;
class CameraFollow;
class PlayerTutorialInput;
class SceneController;

class TutorialManager : public engine::BehaviourOf<TutorialManager> {
public:
    // The answer to this point's pop-up allows jumping; the answer to the last point's ends the tutorial.
    static constexpr std::int32_t kJumpPoint = 4;
    static constexpr std::int32_t kLastPoint = 6;
    static constexpr float kStartDelay = 1.0f;
    static constexpr float kDeathPopUpDelay = 0.5f;
    // A release this soon after the touch icon appears is the one that answered the pop-up before it.
    static constexpr float kTapListenDelay = 0.05f;

private:
    std::int32_t tutorialIndex = 0;

public:
    // The trigger positions in the order the runner meets them; only their x counts.
    std::vector<engine::SceneObject*> tutorialPoints;
    // One language key per tutorial point, same order.
    std::vector<std::string> tutorialDescriptions;

private:
    engine::SceneObject* player = nullptr;

public:
    // The pop-up; its root carries a TutorialPopUp.
    engine::ObjectTemplate popUpPrefab;
    // Shown while the game waits for the tap that bursts the rescue bubble.
    engine::ObjectTemplate touchIconPrefab;
    // Where the pop-ups and the touch icon are created.
    engine::SceneObject* popUpParent = nullptr;

private:
    bool showingTutorial = false;
    PlayerTutorialInput* playerInput = nullptr;
    engine::SceneObjectRef currentPrefab;
    SceneController* levelManager = nullptr;
    CameraFollow* cameraFollow = nullptr;
    AudioManager* audioManager = nullptr;

public:
    engine::SceneObject* backButton = nullptr;

    // The pop-up of the current tutorial point.
    void SpawnPopUp();
    // A pop-up with a ready text whose button only closes it.
    void SpawnPopUp(const std::string& description);
    // A pop-up with a ready text whose button calls `callback`.
    void SpawnPopUp(const std::string& description, std::function<void()> callback);
    // The answer to a tutorial point's pop-up.
    void DismissPopUp();
    // Leaves the tutorial for the main menu, saving nothing; bound to the back button.
    void ReturnToMainMenu();

    std::int32_t index() const { return tutorialIndex; }
    bool showing() const { return showingTutorial; }
    engine::SceneObject* shownPopUp() const { return currentPrefab.Get(); }

    void Start() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void StartTutorial();
    void OnPlayerDead();
    void MovePlayerToRespawn();
    void OnPlayerMovedToDeadPosition();
    void StartClickListener();
    engine::Routine BubbleBurstListener();
    // Despite its name it waits half a second: the pause between a death and its pop-up.
    engine::Routine WaitForOneSeconds(std::function<void()> callback);
    // Runs `callback` once, `seconds` of game time from now.
    engine::Routine Invoke(std::function<void()> callback, float seconds);
    // What the three SpawnPopUp forms share: the sound, the copy under the parent, its scale.
    class TutorialPopUp& CreatePopUp();
    // The language table's text under `key`.
    static std::string Localized(const std::string& key);
};

} // namespace game
