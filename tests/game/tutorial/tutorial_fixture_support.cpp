/*
 * Builds the small world the tutorial tests run in and drives it frame by frame. The constructor
 * sets up the language, runner, camera and scene controller first, then fills the manager's point
 * lists before the interface is built from that manager. Press and Release queue a touch and step
 * one frame to deliver it, while the queries look up the pop-up's parts by scene path. Answer
 * joins the two sides: it steps until the button shows, then clicks it.
 */
#include "game/tutorial/tutorial_fixture.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/audio_manager_content.hpp"
#include "game/core/game_controller.hpp"
#include "game/core/language_manager.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/level/camera_follow.hpp"
#include "game/scenes/tutorial_scene.hpp"

#include "shipped_content.hpp"

#include <gtest/gtest.h>

namespace test {

TutorialFixture::TutorialFixture(const std::vector<std::string>& rows, engine::Vector3 runnerFeet,
                                 std::vector<float> pointXs)
    : FixtureWorld(rows) {
    engine::Log::SetEcho(false);
    test::UseShippedContent();
    game::AddAudioManager(world);
    engine::Device::SetLanguageOverride("English");
    game::GameController::languageManager = std::make_unique<game::LanguageManager>();
    // A static flag, so a value left by an earlier test would carry over into this world.
    game::PlayerTutorialInput::playerStarted = false;

    runner = game::BuildTutorialRunner(world, runnerFeet).GetBehaviour<game::PlayerTutorialInput>();
    // Loading ends here, before a test starts counting frames.
    world.Get<engine::Audio>().WaitForLoads();
    AddMainCamera(5.625f, {runnerFeet.x, 4.0f, -10.0f}).AddBehaviour<game::CameraFollow>();
    world.CreateObject("SceneController").AddBehaviour<game::SceneController>();

    manager = &world.CreateObject("TutorialManager").AddBehaviour<game::TutorialManager>();
    engine::SceneObject& points = world.CreateObject("TutorialPoints");
    // Both lists grow together, so one index names a point and its text: the third x gets the key
    // "tut2".
    for (std::size_t i = 0; i < pointXs.size(); ++i) {
        engine::SceneObject& point = world.CreateObject("TutorialPoint", &points);
        point.SetPosition({pointXs[i], 1.0f, 0.0f});
        manager->tutorialPoints.push_back(&point);
        manager->tutorialDescriptions.push_back("tut" + std::to_string(i));
    }
    game::BuildTutorialInterface(world, *manager);
}

TutorialFixture::~TutorialFixture() {
    game::PlayerTutorialInput::playerStarted = false;
    engine::Device::SetLanguageOverride("");
}

void TutorialFixture::Press() {
    world.Get<engine::Input>().QueuePress({5.0f, 5.0f});
    Step();
}

void TutorialFixture::Release() {
    world.Get<engine::Input>().QueueRelease({5.0f, 5.0f});
    Step();
}

engine::SceneObject* TutorialFixture::PopUp() const {
    return manager->shownPopUp();
}

// With no pop-up up, the path is not looked up and the answer is false.
bool TutorialFixture::ButtonShown() const {
    engine::SceneObject* popUp = PopUp();
    engine::SceneObject* button =
        popUp != nullptr ? world.Find("Canvas/PopUps/TutorialPopUp/Button") : nullptr;
    return button != nullptr && button->activeInHierarchy();
}

std::string TutorialFixture::PopUpText() const {
    engine::SceneObject* text =
        PopUp() != nullptr ? world.Find("Canvas/PopUps/TutorialPopUp/Description") : nullptr;
    // An empty string stands for no pop-up or no description object, so a test comparing texts may
    // also need to check that the text is not empty.
    return text != nullptr ? text->GetBehaviour<engine::UiText>()->text() : std::string();
}

engine::SceneObject* TutorialFixture::TouchIcon() const {
    return world.Find("Canvas/PopUps/TouchIcon");
}

void TutorialFixture::Answer() {
    // A failed ASSERT returns from this helper only: the click is skipped, but the calling test
    // runs on.
    ASSERT_TRUE(StepUntil([&] { return ButtonShown(); }, 60)) << "no pop-up button";
    Click("Canvas/PopUps/TutorialPopUp/Button");
}

} // namespace test
