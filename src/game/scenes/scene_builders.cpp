#include "game/scenes/scene_builders.hpp"

#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "game/scenes/level_scenes.hpp"
#include "game/scenes/main_menu_scene.hpp"
#include "game/scenes/splash_scene.hpp"
#include "game/scenes/tutorial_stand_in_scene.hpp"

namespace game {

engine::SceneDefinition SceneDefinitionFor(const std::string& name) {
    // Levels whose file is not made yet stay empty placeholders.
    if (name.rfind("Level", 0) == 0 && engine::Content::Find("levels/" + name + ".tmx")) {
        return LevelSceneDefinition(name);
    }
    engine::SceneDefinition def;
    def.name = name;
    if (name == "SplashScene") {
        def.build = [](engine::World& world, const void*) { BuildSplashScene(world); };
    } else if (name == "MainMenuScene") {
        def.build = [](engine::World& world, const void*) { BuildMainMenuScene(world); };
    } else if (name == "TutorialScene") {
        def.build = [](engine::World& world, const void*) { BuildTutorialStandInScene(world); };
    }
    return def;
}

} // namespace game
