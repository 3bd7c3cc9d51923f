#pragma once
// Runs the game's scene flow. It sits on a persistent object of the splash scene and is told of every
// scene load: it keeps the ads topped up, reveals the scene behind a fade, moves on from the splash to
// the main menu behind the start-up bar, and opens the main menu or the level-selection menu. It changes
// scene at once (LoadSceneSingle) or behind a fade and the loading screen (LoadLevelAsycn), and holds the
// process-wide current act and level.
//
// Other behaviours find it by type: world().FindObjectOfType<SceneController>().

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Animator;
class UiImage;
class UiRect;
} // namespace engine

namespace game {

class AudioManager;

class SceneController : public engine::BehaviourOf<SceneController> {
public:
    // The loading screen; its root carries a LevelLoaderUI.
    engine::ObjectTemplate levelLoaderPrefab;
    // The start-up bar of the splash scene; its width grows with the load.
    engine::Ref<engine::UiRect> loaderObject;
    // Widths of the start-up bar at progress 0 and 1.
    float loaderInitialSize = 0.0f;
    float loaderFullSize = 512.0f;
    // The splash picture's and the splash character's animations.
    engine::Ref<engine::Animator> splashAnimator;
    engine::Ref<engine::Animator> splashCharanimator;

    // 1 to 4 while a level is played; 0 at program start and after the tutorial is chosen on the map.
    static inline std::int32_t currentLevel = 0;
    static inline std::int32_t currentAct = 0;
    // When set, the next main-menu scene opens its level-selection menu instead of its main menu.
    bool activateLevelSelectionMenu = false;

    void OnCreate() override;

    // Replaces the scene at once with `sceneName`: no fade, no loading screen. `toMainMenu` opens the
    // level-selection menu when the main-menu scene comes up.
    void LoadSceneSingle(const std::string& sceneName, bool toMainMenu);
    // Covers the scene, then loads `sceneName` behind the loading screen (LoadLevelAsyncRoutine, started
    // by name on this persistent object so it outlives the scene).
    void LoadLevelAsycn(const std::string& sceneName);

    // Timed routines, started only by the scene controller itself. `speed` is the fade's duration in
    // seconds.
    engine::Routine LoadLevelAsyncRoutine(std::string sceneName);
    // The scene shows: the camera's background colour clears to transparent.
    engine::Routine FadeOut(float speed);
    // The scene is covered: transparent to the camera's background colour; the fader image stays.
    engine::Routine FadeIn(float speed);

protected:
    std::optional<engine::Routine> RoutineByName(std::string_view name, std::string argument) override;

private:
    void OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode mode);
    engine::Routine Initialize(int index);
    // Step one of Initialize, for every scene: the ads.
    engine::Routine TopUpAds();
    engine::Routine LoadSceneSync(std::string sceneName);
    engine::Routine Fade(engine::Ref<engine::UiImage> image, float duration, engine::Color startColor,
                         engine::Color endColor);
    void CreateFaderImage(engine::Color startColor);
    void DestroyFaderImage();
    void PlaySplashAnimations();
    // Opens "MainMenu" or "LevelSelectionMenu" under the main-menu scene's "Canvas".
    void OpenMenu();
    // Whether the splash scene is still the one shown.
    bool SplashSceneShown() const;
    // The main camera's background colour (black when the scene has no camera).
    engine::Color BackgroundColor() const;

    AudioManager* audioManager = nullptr;
    engine::Ref<engine::UiImage> faderImage;
    engine::SceneObjectRef canvas;
};

} // namespace game
