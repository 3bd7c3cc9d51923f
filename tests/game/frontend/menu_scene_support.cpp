/*
 * Runs the game's own scenes in a private world at a fixed frame time and turns object paths into
 * taps and lookups for the menu tests. The log, content roots, language override and preferences
 * are shared by the whole process, so construction resets them before the splash scene loads.
 * Saved data is therefore seeded after construction and before a menu opens. Taps pass through the
 * input queue and real frames, so whatever lies on top of a button gets them first.
 */
#include "menu_scene.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/content.hpp"
#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/game_controller.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/scenes/scene_list.hpp"

#include <gtest/gtest.h>

#include "shipped_content.hpp"

#include <cmath>

namespace test {

MenuScene::MenuScene(const std::string& language) {
    engine::Log::SetEcho(false);
    engine::Log::ClearRecent();
    UseShippedContent();
    engine::Device::SetLanguageOverride(language);
    engine::PreferenceStore::Instance().DeleteAll();
    engine::PreferenceStore::Instance().Commit();
    game::RegisterScenes(world);
    // A constructor cannot use the ASSERT macros, which return, so a failure here is recorded and
    // the run goes on.
    EXPECT_TRUE(world.LoadFirstScene());
    Step();
}

MenuScene::~MenuScene() {
    // Sound loads still under way must end before the content roots are taken away below.
    world.Get<engine::Audio>().WaitForLoads();
    engine::Device::SetLanguageOverride("");
    engine::Content::SetRoots({});
    // Static values outlive the world; left set, they would carry over into the next test.
    game::SceneController::currentAct = 0;
    game::SceneController::currentLevel = 0;
}

void MenuScene::Seed(const std::map<std::string, std::int32_t>& data) {
    for (const auto& [key, value] : data) {
        engine::PreferenceStore::Instance().SetInt(key, value);
    }
}

void MenuScene::OpenMainMenuScene(bool toMap) {
    world.FindObjectOfType<game::SceneController>()->LoadSceneSingle("MainMenuScene", toMap);
    const std::string menu = toMap ? "Canvas/LevelSelectionMenu" : "Canvas/MainMenu";
    // world.Find passes over inactive objects, so a result means the menu has been opened, not
    // merely built.
    ASSERT_TRUE(StepUntil([&] { return world.Find(menu) != nullptr; }));
    // The map slides in.
    StepSeconds(0.5f);
}

void MenuScene::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        world.Step(kFrame);
    }
}

void MenuScene::StepSeconds(float seconds) {
    // Rounded because the division may land just under a whole number: 0.45 s must give 27 frames,
    // not 26.
    Step(static_cast<int>(std::lround(seconds / kFrame)));
}

bool MenuScene::StepUntil(const std::function<bool()>& done, float limit) {
    for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
        if (done()) {
            return true;
        }
        Step();
    }
    // Checks once more, since the last step may have been the one that met the condition.
    return done();
}

namespace {

engine::Vector2 CentreOf(engine::World& world, engine::SceneObject& object) {
    engine::Vector2 topLeft, size;
    EXPECT_TRUE(world.Get<engine::UiSystem>().ScreenRect(object, topLeft, size)) << object.Path();
    return topLeft + size * 0.5f;
}

} // namespace

void MenuScene::Tap(const std::string& path) {
    const engine::Vector2 at = CentreOf(world, Object(path));
    world.Get<engine::Input>().QueuePress(at);
    // Press and release need a frame each. A tap thus costs two frames, which tests with tight
    // timing must count.
    Step();
    world.Get<engine::Input>().QueueRelease(at);
    Step();
}

engine::SceneObject* MenuScene::TapTarget(const std::string& path) {
    return world.Get<engine::UiSystem>().HitTest(CentreOf(world, Object(path)));
}

// The first seven characters, "Canvas/", are cut off, so "Canvas/MainMenu/Play" is searched for as
// "MainMenu/Play" below the canvas.
engine::SceneObject& MenuScene::Object(const std::string& path) {
    engine::SceneObject* canvas = world.Find("Canvas");
    EXPECT_NE(canvas, nullptr);
    // Paths start at the canvas; inactive objects are found too.
    engine::SceneObject* object = path == "Canvas" ? canvas : canvas->FindChild(path.substr(7));
    EXPECT_NE(object, nullptr) << path;
    return *object;
}

engine::UiImage& MenuScene::Image(const std::string& path) {
    return *Object(path).GetBehaviour<engine::UiImage>();
}

engine::UiButton& MenuScene::Button(const std::string& path) {
    return *Object(path).GetBehaviour<engine::UiButton>();
}

int MenuScene::LogLines(const std::string& line) {
    int count = 0;
    for (const engine::Log::Line& l : engine::Log::Recent()) {
        count += l.text == line ? 1 : 0;
    }
    return count;
}

} // namespace test
