/*
 * Holds the fixed order of the scenes, registers them in that order and reads act and level back
 * out of a level scene's name.
 */
#include "game/scenes/scene_list.hpp"

#include "engine/core/world.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/scenes/scene_builders.hpp"

namespace game {

const std::vector<std::string>& SceneNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n{"SplashScene", "MainMenuScene", "TutorialScene"};
        for (int act = 1; act <= 4; ++act) {
            for (int level = 1; level <= 4; ++level) {
                // Act 2, level 3 gives "Level23" at index 9: three scenes before the levels, four
                // of act 1, then two of act 2.
                n.push_back("Level" + std::to_string(act) + std::to_string(level));
            }
        }
        return n;
    }();
    return names;
}

void RegisterScenes(engine::World& world) {
    for (const std::string& name : SceneNames()) {
        world.RegisterScene(SceneDefinitionFor(name));
    }
}

std::optional<LevelNumber> LevelOfScene(std::string_view sceneName) {
    // The exact length makes the two reads below valid and turns away longer names such as
    // "Level234".
    if (sceneName.size() != 7 || sceneName.substr(0, 5) != "Level") {
        return std::nullopt;
    }
    const char act = sceneName[5];
    const char level = sceneName[6];
    if (act < '1' || act > '4' || level < '1' || level > '4') {
        return std::nullopt;
    }
    return LevelNumber{act - '0', level - '0'};
}

void PrepareDirectStart(std::string_view sceneName) {
    // Any other name leaves the current act and level as they were.
    if (const std::optional<LevelNumber> number = LevelOfScene(sceneName)) {
        SceneController::currentAct = number->act;
        SceneController::currentLevel = number->level;
    }
}

} // namespace game
