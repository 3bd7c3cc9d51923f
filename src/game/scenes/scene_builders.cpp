#include "game/scenes/scene_builders.hpp"

#include "engine/core/world.hpp"
#include "game/scenes/splash_scene.hpp"

namespace game {

engine::SceneDefinition SceneDefinitionFor(const std::string& name) {
    engine::SceneDefinition def;
    def.name = name;
    if (name == "SplashScene") {
        def.build = [](engine::World& world, const void*) { BuildSplashScene(world); };
    }
    // Scenes without content yet stay empty placeholders.
    return def;
}

} // namespace game
