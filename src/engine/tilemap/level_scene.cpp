/*
 * Turns a level path, a kind registry and two optional callbacks into a scene definition with two
 * closures. The first finds, parses and checks the file, and hands over the map, or a null map
 * with an error line. The second gets that map back as an untyped pointer and fills the world from
 * it.
 */
#include "engine/tilemap/level_scene.hpp"

#include "engine/core/content.hpp"
#include "engine/tilemap/tiled_loader.hpp"

#include <cassert>

namespace engine {

std::string MissingLevelMessage(const std::string& levelPath) {
    std::string folders;
    for (const std::filesystem::path& root : Content::Roots()) {
        folders += (folders.empty() ? "" : ", ") + root.string();
    }
    return levelPath + ": the level file is missing from the content folders (" + folders + ")";
}

SceneDefinition LevelSceneDefinition(std::string sceneName, std::string levelPath,
                                     std::shared_ptr<const ObjectKindRegistry> kinds,
                                     LevelExtraBuild extraBuild, LevelCheck check) {
    assert(kinds != nullptr);
    SceneDefinition def;
    def.name = std::move(sceneName);
    // Both closures hold the registry by shared pointer, so it lives as long as either of them,
    // however late they run.
    def.prepare = [levelPath, kinds, check = std::move(check)]() -> ScenePreparation {
        const std::optional<std::filesystem::path> path = Content::Find(levelPath);
        if (!path) {
            return {nullptr, MissingLevelMessage(levelPath)};
        }
        TiledParseResult result = TiledLoader::Parse(*path, *kinds);
        // A map that failed to parse skips the check and keeps its own error line.
        if (result.map != nullptr && check) {
            if (std::string problem = check(*result.map); !problem.empty()) {
                return {nullptr, std::move(problem)};
            }
        }
        return {std::move(result.map), std::move(result.error)};
    };
    def.build = [kinds, extraBuild = std::move(extraBuild)](World& world, const void* data) {
        const auto& map = *static_cast<const TiledMap*>(data);
        TiledLoader::Build(world, map, *kinds);
        if (extraBuild) {
            extraBuild(world, map);
        }
    };
    return def;
}

} // namespace engine
