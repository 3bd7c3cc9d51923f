// The tutorial's level file is refused at load unless it holds the script's seven points, each with the
// language key of its instruction: with fewer the tutorial could never be completed.

#include "engine/tilemap/tiled_map.hpp"
#include "game/scenes/tutorial_scene.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

engine::TiledMap MapWithPoints(const std::vector<std::string>& descriptions) {
    engine::TiledMap map;
    map.path = "levels/TutorialScene.tmx";
    engine::TiledLayer layer;
    layer.isTiles = false;
    layer.objects.name = "TutorialPoints";
    int id = 1;
    for (const std::string& description : descriptions) {
        engine::TiledObject o;
        o.id = id++;
        o.kind = "TutorialPoint";
        o.properties.push_back({"description", description});
        layer.objects.objects.push_back(o);
    }
    map.layers.push_back(layer);
    return map;
}

TEST(TutorialSceneCheckTest, SevenPointsWithKeysPassOthersAreRefusedNamingTheFile) {
    const std::vector<std::string> seven{"tut0", "tut1", "tut2", "tut3", "tut4", "tut5", "tut6"};
    EXPECT_EQ(CheckTutorialPoints(MapWithPoints(seven)), "");

    struct Case {
        std::vector<std::string> descriptions;
        const char* says;
    };
    const Case cases[] = {
        {{"tut0", "tut1", "tut2", "tut3", "tut4", "tut5"}, "6 tutorial points"},
        {{}, "0 tutorial points"},
        {{"tut0", "tut1", "tut2", "tut3", "tut4", "tut5", "tut6", "tut7"}, "8 tutorial points"},
        {{"tut0", "tut1", "", "tut3", "tut4", "tut5", "tut6"}, "tutorial point 3 has no \"description\""},
    };
    for (const Case& c : cases) {
        const std::string error = CheckTutorialPoints(MapWithPoints(c.descriptions));
        EXPECT_NE(error.find("levels/TutorialScene.tmx"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

} // namespace
} // namespace game
