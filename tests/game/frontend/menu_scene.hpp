#pragma once
// The game's own front end in a world of its own: the splash scene's persistent objects, then the
// main-menu scene with its menus, stepped with the fixed frame time and tapped where a player would tap.

#include "engine/core/world.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {
class UiButton;
class UiImage;
} // namespace engine

namespace test {

class MenuScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Fresh saved data, the device language `language`, the splash scene loaded.
    explicit MenuScene(const std::string& language = "English");
    ~MenuScene();
    MenuScene(const MenuScene&) = delete;
    MenuScene& operator=(const MenuScene&) = delete;

    // Puts `data` in the preference store, as an earlier run would have left it.
    static void Seed(const std::map<std::string, std::int32_t>& data);

    // Enters "MainMenuScene" (on its map when `toMap`) and steps until that menu has come in and stands.
    void OpenMainMenuScene(bool toMap);

    void Step(int frames = 1);
    // Steps the frames that `seconds` of game time take.
    void StepSeconds(float seconds);
    bool StepUntil(const std::function<bool()>& done, float limit = 10.0f);

    // A tap at the centre of the UI object at `path`: down this frame, up the next.
    void Tap(const std::string& path);
    // The object a tap at the centre of `path` would reach (the topmost one that takes taps).
    engine::SceneObject* TapTarget(const std::string& path);

    engine::SceneObject& Object(const std::string& path);
    engine::UiImage& Image(const std::string& path);
    engine::UiButton& Button(const std::string& path);
    bool Showing(const char* scene) const { return world.activeScene().name == scene; }
    // How many log lines read exactly `line`.
    static int LogLines(const std::string& line);

    engine::World world;
};

} // namespace test
