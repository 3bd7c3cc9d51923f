#include "game/frontend/scene_controller.hpp"

#include "engine/anim/animator.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/game_controller.hpp"
#include "game/frontend/level_loader_ui.hpp"
#include "game/services/ad_manager.hpp"

#include <algorithm>

namespace game {
namespace {

constexpr float kLevelBarFullSize = 512.0f;
// Once a load reaches this progress it waits only for its activation.
constexpr float kLoadReady = 0.9f;

} // namespace

void SceneController::OnCreate() {
    world().MakePersistent(sceneObject());
    audioManager = world().FindObjectOfType<AudioManager>();
    // Never removed: the scene controller lives as long as the world.
    world().sceneLoaded.Add(this, &SceneController::OnSceneLoaded);
}

std::optional<engine::Routine> SceneController::RoutineByName(std::string_view name, std::string argument) {
    if (name == "LoadLevelAsyncRoutine") {
        return LoadLevelAsyncRoutine(std::move(argument));
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- changing scene

void SceneController::LoadSceneSingle(const std::string& sceneName, bool toMainMenu) {
    // Overwritten by each call and otherwise kept until OpenMenu uses it, so a false here also
    // cancels an earlier request.
    activateLevelSelectionMenu = toMainMenu;
    world().LoadScene(sceneName);
}

void SceneController::LoadLevelAsycn(const std::string& sceneName) {
    StartRoutine("LoadLevelAsyncRoutine", sceneName);
}

void SceneController::OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode /*mode*/) {
    // Only the index is passed on, so the routine holds no reference to the scene across its
    // waits.
    StartRoutine(Initialize(scene.buildIndex));
}

engine::Routine SceneController::Initialize(int index) {
    // The reveal waits for this, so the first ad requests are over before the fade starts.
    co_await StartRoutine(TopUpAds());
    if (index == 0) {
        // A direct start (`--scene`) replaces the splash scene at once: its flow then ends where it is.
        co_await StartRoutine(FadeOut(1.0f));
        if (!SplashSceneShown()) {
            co_return;
        }
        PlaySplashAnimations();
        co_await engine::WaitForSeconds(1.5f);
        if (!SplashSceneShown()) {
            co_return;
        }
        StartRoutine(LoadSceneSync("MainMenuScene"));
    } else if (index == 1) {
        co_await StartRoutine(FadeOut(1.0f));
        OpenMenu();
        audioManager->PlayMenuMusic();
    } else {
        // The scene's own start-up runs at once, under the fading image.
        StartRoutine(FadeOut(1.0f));
    }
}

// Until the SDK is ready no ad is asked for; the first scene load after it is makes the first requests
// and waits for them; later ones repair what failed, or show the banner.
engine::Routine SceneController::TopUpAds() {
    AdManager* adManager = AdManager::instance;
    if (adManager == nullptr || !adManager->initialized) {
        co_return;
    }
    if (!adManager->adsrequested) {
        co_await StartRoutine(adManager->RequestAds());
        co_return;
    }
    if (adManager->bannerfailed) {
        adManager->RequestBanner();
    } else {
        adManager->ShowBanner();
    }
    // Tested apart from the banner, so a failed video is requested again whichever branch ran
    // above.
    if (adManager->videofailed) {
        adManager->RequestRewardBasedVideo();
    }
}

bool SceneController::SplashSceneShown() const {
    return world().activeScene().buildIndex == 0;
}

void SceneController::OpenMenu() {
    // The canvas and both menus are found by name, so these strings must match the scene content.
    engine::SceneObject* menuCanvas = world().Find("Canvas");
    if (activateLevelSelectionMenu) {
        menuCanvas->FindChild("LevelSelectionMenu")->SetActive(true);
        // Cleared once used, so the request counts for one main-menu load.
        activateLevelSelectionMenu = false;
    } else {
        menuCanvas->FindChild("MainMenu")->SetActive(true);
    }
}

void SceneController::PlaySplashAnimations() {
    splashAnimator->Play("OpenSplash", 0);
    splashCharanimator->Play("OpenSplashCharacter", 0);
}

engine::Routine SceneController::LoadSceneSync(std::string sceneName) {
    std::shared_ptr<engine::SceneLoad> load = world().LoadSceneAsync(sceneName);
    if (!load) {
        co_return;
    }
    // Keeps the splash in place while the next scene loads; the switch is allowed half a second
    // after progress reaches 0.9.
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        // With the default sizes of 0 and 512, progress 0.5 gives a width of 256; an absent bar is
        // skipped and the load goes on.
        if (engine::UiRect* bar = loaderObject.Get(); bar != nullptr && bar->width() < loaderFullSize) {
            bar->SetWidth(loaderInitialSize + load->progress() * (loaderFullSize - loaderInitialSize));
        }
        if (load->progress() >= kLoadReady) {
            co_await engine::WaitForSeconds(0.5f);
            load->allowSceneActivation = true;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine SceneController::LoadLevelAsyncRoutine(std::string sceneName) {
    // The cover comes first, so the loading screen is built over a hidden scene; currentAct and
    // currentLevel must already be set when its titles are written.
    co_await StartRoutine(FadeIn(1.0f));
    std::shared_ptr<engine::SceneLoad> load = world().LoadSceneAsync(sceneName);
    if (!load) {
        co_return;
    }
    load->allowSceneActivation = false;

    // The scene being left must have a canvas, which becomes the loading screen's parent.
    engine::Canvas* loaderCanvas = world().FindObjectOfType<engine::Canvas>();
    engine::SceneObject& loader = world().Instantiate(levelLoaderPrefab, loaderCanvas->sceneObject());
    LevelLoaderUI* ui = loader.GetBehaviour<LevelLoaderUI>();
    loader.SetLocalScale({1.0f, 1.0f, 1.0f});
    ui->levelTitle->SetText(std::to_string(currentAct) + "-" + std::to_string(currentLevel));
    ui->actTitle->SetText(GameController::languageManager->GetString("act" + std::to_string(currentAct)));

    while (!load->isDone()) {
        if (ui->barRect->width() < kLevelBarFullSize) {
            // Progress 0.5 gives 256, and 0.9, where activation is allowed, gives 460.8.
            ui->barRect->SetWidth(load->progress() * kLevelBarFullSize);
        }
        if (load->progress() >= kLoadReady) {
            co_await engine::WaitForSeconds(0.25f);
            load->allowSceneActivation = true;
        }
        co_await engine::NextFrame();
    }
}

// ---------------------------------------------------------------- fades

engine::Color SceneController::BackgroundColor() const {
    const engine::Camera* camera = engine::Camera::main(world());
    return camera != nullptr ? camera->backgroundColor : engine::Color::Black();
}

engine::Routine SceneController::FadeOut(float speed) {
    const engine::Color background = BackgroundColor();
    CreateFaderImage(background);
    // A level starts under its reveal: the taps go through to it, so that its pause button answers from
    // the runner's first step (and a press on it is never taken for a jump).
    faderImage->raycastTarget = false;
    co_await StartRoutine(Fade(faderImage, speed, background, engine::Color::Clear()));
    co_await engine::NextFrame();
    DestroyFaderImage();
    co_await engine::NextFrame();
}

engine::Routine SceneController::FadeIn(float speed) {
    CreateFaderImage(engine::Color::Clear());
    co_await engine::NextFrame();
    co_await StartRoutine(Fade(faderImage, speed, engine::Color::Clear(), BackgroundColor()));
}

engine::Routine SceneController::Fade(engine::Ref<engine::UiImage> image, float duration,
                                      engine::Color startColor, engine::Color endColor) {
    // On the run's clock: a level paused in its first second holds its play behind the pause menu, not the
    // reveal that would otherwise veil the menu until the run goes on.
    const double start = time().unscaledTime;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed = static_cast<float>(time().unscaledTime - start);
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // The image goes with its scene; the fade then has nothing left to colour.
        if (engine::UiImage* fader = image.Get()) {
            fader->color = engine::Color::Lerp(startColor, endColor, t);
        }
        co_await engine::NextFrame();
    }
}

void SceneController::CreateFaderImage(engine::Color startColor) {
    engine::Canvas* found = world().FindObjectOfType<engine::Canvas>();
    canvas = found != nullptr ? &found->sceneObject() : nullptr;
    engine::SceneObject& fader = world().CreateObject("faderImage");
    // Without a canvas the image is still made, just with no parent.
    if (engine::SceneObject* parent = canvas.Get()) {
        fader.SetParent(parent, true);
    }
    engine::UiImage& image = fader.AddBehaviour<engine::UiImage>();
    faderImage = &image;
    image.color = startColor;
    fader.SetLocalScale({1.0f, 1.0f, 1.0f});
    engine::UiRect& rect = fader.AddBehaviour<engine::UiRect>();
    rect.anchoredPosition = {0.0f, 0.0f};
    // Anchors at opposite corners with a zero size delta stretch the image over its whole parent,
    // whatever the resolution.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
}

void SceneController::DestroyFaderImage() {
    // The image may already have gone with its scene; then there is nothing to destroy.
    if (engine::UiImage* image = faderImage.Get()) {
        world().Destroy(image->sceneObject());
    }
}

} // namespace game
