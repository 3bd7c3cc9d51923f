/*
 * Chooses how a scene is built from its name alone. Names with a level file and the tutorial get
 * complete definitions from their own modules; the rest get a definition made here.
 */
#include "game/scenes/scene_builders.hpp"

#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/tilemap/level_scene.hpp"
#include "game/scenes/level_scenes.hpp"
#include "game/scenes/main_menu_scene.hpp"
#include "game/scenes/splash_scene.hpp"
#include "game/scenes/tutorial_scene.hpp"

namespace game {

engine::SceneDefinition SceneDefinitionFor(const std::string& name) {
    const std::string levelPath = "levels/" + name + ".tmx";
    if (name.rfind("Level", 0) == 0 && engine::Content::Find(levelPath)) {
        return LevelSceneDefinition(name);
    }
    if (name == "TutorialScene") {
        return TutorialSceneDefinition();
    }
    // A name that matches no case below comes back with its name set and no build function.
    engine::SceneDefinition def;
    def.name = name;
    // Reached only when the file was not found above. The lambda copies the path and the name
    // because it runs after this function has returned.
    if (name.rfind("Level", 0) == 0) {
        // A level whose file is not made yet loads as an empty scene, and says so each time.
        def.build = [levelPath, name](engine::World&, const void*) {
            engine::Log::Error(engine::MissingLevelMessage(levelPath) + "; the scene " + name + " is empty");
        };
    } else if (name == "SplashScene") {
        def.build = [](engine::World& world, const void*) { BuildSplashScene(world); };
    } else if (name == "MainMenuScene") {
        def.build = [](engine::World& world, const void*) { BuildMainMenuScene(world); };
    }
    return def;
}

} // namespace game
