// The scene flow in the game's own scenes: the splash screen, the fades, the start-up and level loads
// with their minimum waits, the menus a main-menu scene opens, the loading screen and the ads at each
// scene load.

#include "game/frontend/scene_controller.hpp"

#include "engine/ads/ads.hpp"
#include "engine/ads/banner_view.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/content.hpp"
#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/frontend/level_loader_ui.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/services/ad_manager.hpp"

#include <gtest/gtest.h>

#include "shipped_content.hpp"

#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SceneControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::ClearRecent();
        test::UseShippedContent();
        engine::Device::SetLanguageOverride("English");
        engine::PreferenceStore::Instance().DeleteAll();
        RegisterScenes(world);
    }
    void TearDown() override {
        world.Get<engine::Audio>().WaitForLoads();
        engine::Device::SetLanguageOverride("");
        engine::Content::SetRoots({});
        SceneController::currentAct = 0;
        SceneController::currentLevel = 0;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
        }
    }
    // Steps until `done` holds, at most `limit` seconds of game time; false when it never did.
    bool StepUntil(const std::function<bool()>& done, float limit = 20.0f) {
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            if (done()) {
                return true;
            }
            Step();
        }
        return done();
    }
    bool Showing(const char* scene) const { return world.activeScene().name == scene; }
    // Starts the game and waits until the main menu has opened.
    void StartToMainMenu() {
        ASSERT_TRUE(world.LoadFirstScene());
        ASSERT_TRUE(StepUntil([this] { return world.Find("Canvas/MainMenu") != nullptr; }));
    }
    SceneController& controller() const { return *world.FindObjectOfType<SceneController>(); }
    // The canvas's fader image, or null.
    engine::UiImage* Fader() const {
        engine::SceneObject* canvas = world.Find("Canvas");
        engine::SceneObject* fader = canvas != nullptr ? canvas->FindChild("faderImage") : nullptr;
        return fader != nullptr && !fader->destroyRequested() ? fader->GetBehaviour<engine::UiImage>()
                                                              : nullptr;
    }
    engine::Color Background() { return engine::Camera::main(world)->backgroundColor; }

    engine::World world;
};

// FadeIn covers the scene: its fade starts from transparent black in the frame after the fader image is
// made, ends on exactly the camera's colour when a second has passed, and the routine ends a frame later.
TEST_F(SceneControllerTest, AFadeRunsFromItsFirstToItsLastColourAndEndsAFrameLater) {
    StartToMainMenu();
    ASSERT_TRUE(StepUntil([this] { return Fader() == nullptr; }));
    const engine::RoutineHandle fade = controller().StartRoutine(controller().FadeIn(1.0f));
    engine::UiImage* fader = Fader();
    ASSERT_NE(fader, nullptr);
    // Made as the canvas's last child, so it covers everything else on it.
    const engine::SceneObject& canvas = *world.Find("Canvas");
    EXPECT_EQ(canvas.GetChild(canvas.childCount() - 1), &fader->sceneObject());
    EXPECT_EQ(fader->color, engine::Color::Clear());

    // A frame later the fade's first step (t = 0), then one step a frame until a second has passed.
    std::vector<engine::Color> colours;
    std::vector<bool> running;
    while (fade.IsRunning() && colours.size() < 200) {
        Step();
        colours.push_back(fader->color);
        running.push_back(fade.IsRunning());
    }
    ASSERT_EQ(colours.size(), 62u);
    EXPECT_EQ(colours[0], engine::Color::Clear());
    EXPECT_NEAR(colours[30].a, 0.5f * Background().a, 1e-4f);
    EXPECT_NEAR(colours[30].r, 0.5f * Background().r, 1e-4f);
    EXPECT_NE(colours[59], Background());
    EXPECT_EQ(colours[60], Background());
    EXPECT_TRUE(running[60]);
    EXPECT_EQ(colours[61], Background());
    EXPECT_FALSE(running[61]);
    // The covering image stays: it goes with its scene.
    EXPECT_EQ(Fader(), fader);
}

// FadeOut reveals: from the camera's colour to transparent black, then the fader image goes. A duration
// the frames do not divide still ends on exactly the last colour.
TEST_F(SceneControllerTest, FadeOutClearsTheScreenAndRemovesItsImage) {
    StartToMainMenu();
    ASSERT_TRUE(StepUntil([this] { return Fader() == nullptr; }));
    const engine::RoutineHandle fade = controller().StartRoutine(controller().FadeOut(0.54f));
    engine::UiImage* fader = Fader();
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->color, Background());
    Step(32);
    EXPECT_GT(fader->color.a, 0.0f);
    Step();
    EXPECT_EQ(fader->color, engine::Color::Clear());
    ASSERT_TRUE(StepUntil([&fade] { return !fade.IsRunning(); }, 0.1f));
    EXPECT_EQ(Fader(), nullptr);
}

// Start-up: the splash opens behind its fade, plays its animations, and the main menu comes up behind
// the start-up bar. The menu scene is ready at once, yet waits half a second at 0.9 before it shows.
TEST_F(SceneControllerTest, TheSplashLeadsToTheMainMenuAfterTheStartUpBarsWait) {
    ASSERT_TRUE(world.LoadFirstScene());
    EXPECT_EQ(world.activeScene().buildIndex, 0);
    engine::UiRect* bar = world.Find("Canvas/LoaderBack/Loader")->GetBehaviour<engine::UiRect>();
    const engine::Animator& picture = *world.Find("Canvas/SplashPicture")->GetBehaviour<engine::Animator>();
    const engine::Animator& character =
        *world.Find("Canvas/SplashCharacter")->GetBehaviour<engine::Animator>();
    // The animations start once the splash screen has cleared.
    EXPECT_NE(Fader(), nullptr);
    ASSERT_TRUE(StepUntil([&picture] { return picture.currentStateName() == "OpenSplash"; }));
    EXPECT_EQ(Fader(), nullptr);
    EXPECT_GE(world.time().time, 1.0);
    EXPECT_EQ(character.currentStateName(), "OpenSplashCharacter");
    EXPECT_FLOAT_EQ(bar->width(), 0.0f);

    ASSERT_TRUE(StepUntil([bar] { return bar->width() > 0.0f; }));
    const double readyAt = world.time().time;
    EXPECT_FLOAT_EQ(bar->width(), 0.9f * 512.0f);
    ASSERT_TRUE(StepUntil([this] { return Showing("MainMenuScene"); }));
    EXPECT_GE(world.time().time - readyAt, 0.5 - 1e-6);
    EXPECT_LE(world.time().time - readyAt, 0.5 + 2.5 * kFrame);

    // The main menu opens after its own fade, and the menu music starts.
    EXPECT_EQ(world.Find("Canvas/MainMenu"), nullptr);
    ASSERT_TRUE(StepUntil([this] { return world.Find("Canvas/MainMenu") != nullptr; }, 1.2f));
    EXPECT_EQ(world.Find("Canvas/LevelSelectionMenu"), nullptr);
}

// Leaving a level opens the map; a later load of the menu scene through the loading screen opens the
// main menu, since opening the map cleared the flag.
TEST_F(SceneControllerTest, TheFlagOpensTheLevelSelectionOnceAndThenTheMainMenuAgain) {
    StartToMainMenu();
    controller().LoadSceneSingle("MainMenuScene", true);
    EXPECT_TRUE(controller().activateLevelSelectionMenu);
    ASSERT_TRUE(StepUntil([this] { return world.Find("Canvas/LevelSelectionMenu") != nullptr; }));
    EXPECT_EQ(world.Find("Canvas/MainMenu"), nullptr);
    EXPECT_FALSE(controller().activateLevelSelectionMenu);

    const int handle = world.activeScene().handle;
    controller().LoadLevelAsycn("MainMenuScene");
    ASSERT_TRUE(StepUntil([this, handle] { return world.activeScene().handle != handle; }));
    ASSERT_TRUE(StepUntil([this] { return world.Find("Canvas/MainMenu") != nullptr; }));
    EXPECT_EQ(world.Find("Canvas/LevelSelectionMenu"), nullptr);
}

// Opening act 3, level 2: the map is covered, then the loading screen shows "3-2" and the act's title
// over the fader, and the level comes up at least 0.25 s after its load reached 0.9.
TEST_F(SceneControllerTest, TheLoadingScreenShowsTheActAndLevelAndTheLevelWaitsAQuarterSecond) {
    StartToMainMenu();
    SceneController::currentAct = 3;
    SceneController::currentLevel = 2;
    controller().LoadLevelAsycn("Level32");
    ASSERT_TRUE(StepUntil([this] { return world.Find("Canvas/LevelLoader") != nullptr; }, 1.5f));
    EXPECT_GE(world.time().time, 1.0);
    const engine::SceneObject& canvas = *world.Find("Canvas");
    const engine::SceneObject* loader = world.Find("Canvas/LevelLoader");
    EXPECT_EQ(canvas.GetChild(canvas.childCount() - 1), loader);
    EXPECT_EQ(canvas.GetChild(canvas.childCount() - 2)->name(), "faderImage");
    const LevelLoaderUI& ui = *loader->GetBehaviour<LevelLoaderUI>();
    // The labels of the copy on the screen, not those of the template.
    EXPECT_EQ(world.Find("Canvas/LevelLoader/Panel/LevelTitle")->GetBehaviour<engine::UiText>(),
              ui.levelTitle);
    EXPECT_EQ(world.Find("Canvas/LevelLoader/Panel/ActTitle")->GetBehaviour<engine::UiText>(), ui.actTitle);
    EXPECT_EQ(ui.levelTitle->text(), "3-2");
    EXPECT_EQ(ui.actTitle->text(), "Autumn");

    ASSERT_TRUE(StepUntil([&ui] { return ui.barRect->width() > 0.0f; }));
    const double readyAt = world.time().time;
    EXPECT_FLOAT_EQ(ui.barRect->width(), 0.9f * 512.0f);
    ASSERT_TRUE(StepUntil([this] { return Showing("Level32"); }));
    EXPECT_GE(world.time().time - readyAt, 0.25 - 1e-6);
    EXPECT_LE(world.time().time - readyAt, 0.25 + 2.5 * kFrame);
}

// After the tutorial was chosen (act and level 0) the loading screen shows 0-0 and no act title.
TEST_F(SceneControllerTest, WithoutALevelTheLoadingScreenShowsZeroAndNoActTitle) {
    StartToMainMenu();
    controller().LoadLevelAsycn("MainMenuScene");
    ASSERT_TRUE(StepUntil([this] { return world.Find("Canvas/LevelLoader") != nullptr; }, 1.5f));
    const LevelLoaderUI& ui = *world.Find("Canvas/LevelLoader")->GetBehaviour<LevelLoaderUI>();
    EXPECT_EQ(ui.levelTitle->text(), "0-0");
    EXPECT_EQ(ui.actTitle->text(), "");
}

// The splash scene loads before the SDK is ready: nothing is asked for. The menu scene loads after it
// is: the first requests are made and waited for before its fade starts.
TEST_F(SceneControllerTest, TheFirstAdsAreRequestedAtTheFirstSceneLoadAfterTheSdkIsReady) {
    ASSERT_TRUE(world.LoadFirstScene());
    AdManager& ads = *AdManager::instance;
    ASSERT_TRUE(StepUntil([&ads] { return ads.initialized; }));
    Step(10);
    EXPECT_FALSE(ads.adsrequested);
    EXPECT_EQ(ads.banner(), nullptr);

    ASSERT_TRUE(StepUntil([this] { return Showing("MainMenuScene"); }));
    EXPECT_TRUE(ads.adsrequested);
    EXPECT_EQ(ads.banner(), nullptr);
    EXPECT_EQ(Fader(), nullptr);
    Step();
    EXPECT_NE(ads.banner(), nullptr);
    EXPECT_EQ(ads.rewardBasedVideo, nullptr);
    EXPECT_EQ(Fader(), nullptr);
    Step();
    EXPECT_NE(ads.rewardBasedVideo, nullptr);
    EXPECT_NE(Fader(), nullptr) << "the reveal starts as the requests end";
}

TEST_F(SceneControllerTest, WhileTheSdkIsNotReadyNoAdIsAskedFor) {
    world.Get<engine::Ads>().SetMode(engine::HouseNetworkMode::Off);
    StartToMainMenu();
    controller().LoadSceneSingle("MainMenuScene", false);
    ASSERT_TRUE(StepUntil([this] { return world.Find("Canvas/MainMenu") != nullptr; }));
    EXPECT_FALSE(AdManager::instance->adsrequested);
    EXPECT_EQ(AdManager::instance->banner(), nullptr);
    EXPECT_EQ(AdManager::instance->rewardBasedVideo, nullptr);
}

// At each later scene load a failed banner is asked for again (from the backup unit) and a failed video
// too; a healthy banner is shown again.
TEST_F(SceneControllerTest, LaterSceneLoadsRepairFailedAdsOrShowTheBanner) {
    world.Get<engine::Ads>().SetMode(engine::HouseNetworkMode::NoFill);
    StartToMainMenu();
    AdManager& ads = *AdManager::instance;
    ASSERT_TRUE(ads.bannerfailed);
    ASSERT_TRUE(ads.videofailed);
    const auto failedBanner = ads.banner();
    const auto failedVideo = ads.rewardBasedVideo;

    world.Get<engine::Ads>().SetMode(engine::HouseNetworkMode::Fill);
    controller().LoadSceneSingle("MainMenuScene", false);
    Step();
    EXPECT_NE(ads.banner(), failedBanner);
    EXPECT_EQ(ads.banner()->adUnitId(), ads.nextBannerUnit());
    EXPECT_NE(ads.rewardBasedVideo, failedVideo);
    ASSERT_TRUE(StepUntil([&ads] { return ads.banner()->isVisible(); }, 1.0f));

    ads.HideBanner();
    controller().LoadSceneSingle("MainMenuScene", false);
    Step();
    EXPECT_TRUE(ads.banner()->isVisible());
}

// `--scene`: the splash scene's persistent objects are made once, and its flow stops where the direct
// start replaced it instead of going on to the main menu.
TEST_F(SceneControllerTest, ADirectStartKeepsItsSceneAndMakesThePersistentObjectsOnce) {
    ASSERT_TRUE(world.LoadFirstScene());
    Step();
    PrepareDirectStart("Level11");
    world.LoadScene("Level11");
    Step(8 * 60);
    EXPECT_TRUE(Showing("Level11"));
    std::vector<SceneController*> controllers;
    world.FindObjectsOfType(controllers);
    std::vector<AdManager*> adManagers;
    world.FindObjectsOfType(adManagers);
    ASSERT_EQ(controllers.size(), 1u);
    ASSERT_EQ(adManagers.size(), 1u);
    EXPECT_TRUE(controllers[0]->sceneObject().isPersistent());
    EXPECT_TRUE(adManagers[0]->sceneObject().isPersistent());
    EXPECT_EQ(AdManager::instance, adManagers[0]);
}

} // namespace
} // namespace game
