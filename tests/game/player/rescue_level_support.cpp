/*
 * Sets up a level world for the rescue and menu tests and drives it frame by frame. The
 * constructor sets state shared by the whole process (log echo, current act and level, language
 * table) and then places the checkpoints; an ad manager exists only if a test adds one. Touches
 * and ad answers arrive as the world steps, so the helpers that cause them also step it.
 */
#include "game/player/rescue_level.hpp"

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/game_controller.hpp"
#include "game/core/language_manager.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/level/camera_follow.hpp"
#include "game/level/level_manager.hpp"
#include "game/physics/player_controller.hpp"
#include "game/player/player_input.hpp"
#include "game/scenes/level_interface.hpp"
#include "game/scenes/level_pickups.hpp"
#include "game/services/ad_manager.hpp"

#include <gtest/gtest.h>

namespace test {
namespace {
// Runs the ad manager's first requests, as the scene controller does.
class RoutineHost : public engine::BehaviourOf<RoutineHost> {};
} // namespace

RescueLevel::RescueLevel(const std::vector<std::string>& rows, engine::Vector3 runnerFeet,
                         std::vector<float> checkpointXs, float checkpointY)
    : LevelFixture(rows, runnerFeet) {
    engine::Log::SetEcho(false);
    game::SceneController::currentAct = 1;
    game::SceneController::currentLevel = 1;
    // The table is a static that outlives the fixture, so a later test in the same process reuses
    // it.
    if (game::GameController::languageManager == nullptr) {
        game::GameController::languageManager = std::make_unique<game::LanguageManager>();
    }
    engine::SceneObject& checkpoints = world.CreateObject("DeadPositions");
    for (float x : checkpointXs) {
        world.CreateObject("Checkpoint", &checkpoints).SetPosition({x, checkpointY, 0.0f});
    }
}

RescueLevel::~RescueLevel() {
    // The world belongs to the base, so it is still alive here.
    world.time().timeScale = 1.0f;
}

void RescueLevel::AddAdManager(engine::HouseNetworkMode mode) {
    // The mode goes in before the manager exists, so its first requests are already answered in
    // that mode.
    world.Get<engine::Ads>().SetMode(mode);
    adManager = &world.CreateObject("AdManager").AddBehaviour<game::AdManager>();
    Step(40); // initialised
    // A routine needs a behaviour to run on and moves on only as the world steps.
    world.CreateObject("AdsRequests").AddBehaviour<RoutineHost>().StartRoutine(adManager->RequestAds());
    Step(60); // the banner and the video have answered
}

void RescueLevel::Tap() {
    engine::Input& input = world.Get<engine::Input>();
    // Press and release fall in separate frames, so one tap takes two.
    input.QueuePress({5.0f, 5.0f});
    Step();
    input.QueueRelease({5.0f, 5.0f});
    Step();
}

engine::SceneObject* RescueLevel::TapAlert() const {
    return world.Find("Canvas/TouchAlert");
}

} // namespace test
