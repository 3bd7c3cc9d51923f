// Level files: a fixture with every object kind becomes the expected objects, and broken files give one
// line naming the file, the line and the problem.

#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/tilemap/level_scene.hpp"
#include "engine/tilemap/tile_map.hpp"
#include "engine/tilemap/tiled_loader.hpp"

#include <gtest/gtest.h>

#include "engine/tilemap/fixture_kinds.hpp"
#include "scratch.hpp"
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The scene test at the end makes the parent of this folder the content root, so
// "levels/every_kind.tmx" there and kLevels / "every_kind.tmx" here are the same file.
const fs::path kLevels = fs::path(SEASONS_FIXTURES_DIR) / "levels";

using test::Built;

// GoogleTest builds a new fixture object for each test, so a test gets its own registry and cannot
// see kinds another one changed.
class TiledLoaderTest : public ::testing::Test {
protected:
    // Held by shared_ptr because LevelSceneDefinition is handed the pointer itself; Parse,
    // ParseText and Build take the registry by reference.
    std::shared_ptr<ObjectKindRegistry> kinds = test::FixtureKinds();
};

// Checks the parse result alone, with no World: sizes, layer properties, tile ids and the tileset
// the layers point to.
TEST_F(TiledLoaderTest, ParsesTileLayersBottomRowFirst) {
    const TiledParseResult result = TiledLoader::Parse(kLevels / "every_kind.tmx", *kinds);
    // Stops the test here on failure, since the next line dereferences the map; the parser's error
    // becomes the failure text.
    ASSERT_TRUE(result.map) << result.error;
    const TiledMap& map = *result.map;
    EXPECT_EQ(map.width, 12);
    EXPECT_EQ(map.height, 6);
    // Tile and object layers share one list in file order: the four tile layers read below, then
    // the seven object layers the build test finds as parents.
    ASSERT_EQ(map.layers.size(), 11u);

    const TiledTileLayer& ground = map.layers[0].tiles;
    ASSERT_TRUE(map.layers[0].isTiles);
    EXPECT_EQ(ground.name, "Ground");
    EXPECT_EQ(ground.physicsLayer, 9);
    EXPECT_TRUE(ground.collider);
    EXPECT_EQ(ground.tag, "Untagged");
    EXPECT_EQ(ground.order, 0);
    // File row 5 (the last) is cell y = 0; file row 4 is y = 1.
    const auto id = [&](const TiledTileLayer& l, int x, int y) {
        // Ids lie row by row from the bottom, so in a 12-wide layer cell (3, 1) is index 1 * 12 +
        // 3 = 15.
        return l.ids[static_cast<std::size_t>(y * l.width + x)];
    };
    EXPECT_EQ(id(ground, 0, 0), 0);
    // File row 4 reads 0,0,0,2,1,3,0,0,0,0,0,1. The file counts tiles from 1 and the ids from 0,
    // so the 2 in column 3 becomes id 1 and the 3 in column 5 becomes id 2.
    EXPECT_EQ(id(ground, 3, 1), 1);
    EXPECT_EQ(id(ground, 5, 1), 2);
    // A 0 in the file means an empty cell and becomes -1, which keeps it apart from id 0, the
    // first tile.
    EXPECT_EQ(id(ground, 0, 1), -1);
    EXPECT_EQ(id(ground, 11, 2), 0);
    EXPECT_EQ(id(ground, 11, 3), -1);

    ASSERT_TRUE(ground.tileset);
    const Tileset& shapes = *ground.tileset;
    EXPECT_EQ(shapes.name, "shapes");
    EXPECT_EQ(shapes.tileCount, 6);
    // The picture's path comes out resolved against the tileset's folder and normalised. Paths
    // compare element by element, so the expected one has to be normalised too in case the fixture
    // folder contains "..".
    EXPECT_EQ(fs::path(shapes.imagePath), (kLevels / "shapes.png").lexically_normal());
    EXPECT_EQ(shapes.tiles[0].shape, TileShape::Full);
    EXPECT_EQ(shapes.tiles[1].shape, TileShape::SlopeUp);
    EXPECT_EQ(shapes.tiles[2].shape, TileShape::SlopeDown);
    EXPECT_EQ(shapes.tiles[3].shape, TileShape::OneWay);
    // A shape written as "none" differs from no shape at all: tile 4 has no solid part, while tile
    // 5 below falls back to Full.
    EXPECT_EQ(shapes.tiles[4].shape, TileShape::None);
    EXPECT_EQ(shapes.tiles[5].shape, TileShape::Full) << "a tile without a shape is solid";
    // Properties other than the shape stay readable on the tile as text.
    EXPECT_EQ(shapes.tiles[5].properties.at("picture"), "brick");

    const TiledTileLayer& bricks = map.layers[1].tiles;
    EXPECT_EQ(bricks.tag, "DynamicTileMap");
    EXPECT_EQ(bricks.order, 1);
    // Compares the pointers, not the contents: both layers must share one Tileset object.
    EXPECT_EQ(bricks.tileset, ground.tileset) << "one tileset file is read once";
    EXPECT_EQ(map.layers[2].tiles.physicsLayer, 14);
    EXPECT_FALSE(map.layers[3].tiles.collider);
    EXPECT_EQ(map.layers[3].tiles.order, -1);
}

// Takes the same fixture on through Build and looks the objects up in the world. Parse has already
// turned pixels into world units and filled in defaults, so the descriptions kept by Built show
// what a kind's build function receives.
TEST_F(TiledLoaderTest, BuildsEveryObjectKind) {
    World world;
    Log::SetEcho(false);
    const TiledParseResult result = TiledLoader::Parse(kLevels / "every_kind.tmx", *kinds);
    ASSERT_TRUE(result.map) << result.error;
    // No Step follows before the checks, so the objects, their behaviours and the colliders the
    // rays hit must all be usable as soon as Build returns.
    TiledLoader::Build(world, *result.map, *kinds);

    // Tile layers: objects at the origin with their maps and colliders.
    SceneObject* ground = world.Find("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->layer(), 9);
    EXPECT_EQ(ground->position(), Vector3());
    TileMap* groundMap = ground->GetBehaviour<TileMap>();
    ASSERT_NE(groundMap, nullptr);
    // Column 4 of that row holds 1 in the file, so id 0, a full block; column 3 holds 2, so id 1,
    // the upward slope.
    EXPECT_EQ(groundMap->GetTile({4, 1}).info->shape, TileShape::Full);
    EXPECT_EQ(groundMap->GetTile({3, 1}).info->shape, TileShape::SlopeUp);
    EXPECT_NE(ground->GetBehaviour<TileMapCollider>(), nullptr);
    EXPECT_EQ(world.FindWithTag("DynamicTileMap"), world.Find("Bricks"));
    EXPECT_EQ(world.Find("Decoration")->GetBehaviour<TileMapCollider>(), nullptr);

    // The level stands where the picture shows it: the floor's top at y = 1, the bricks' underside at 4.
    Physics& physics = world.Get<Physics>();
    // Column 0 is filled at y = 0 and empty at y = 1, and a cell is one unit high, so a ray
    // falling from y = 3 meets the floor at 1.
    EXPECT_EQ(physics.Raycast({0.5f, 3}, {0, -1}, 5, LayerMask::Layer(9)).point.y, 1.0f);
    // The bricks are in file row 1 of 6, which is cell y = 6 - 1 - 1 = 4, so a ray from below
    // meets them at 4. Their tile is the one without a shape, so the hit also shows that the
    // default shape is solid in physics.
    const RaycastHit brick = physics.Raycast({6.5f, 2}, {0, 1}, 5, LayerMask::Layer(9));
    ASSERT_TRUE(brick);
    EXPECT_EQ(brick.point.y, 4.0f);
    // Bricks and ground share physics layer 9, so the tag is what tells which of them the ray met.
    EXPECT_EQ(brick.sceneObject().tag(), "DynamicTileMap");
    // Cast from above, the side on which a one-way platform is solid. The mask holds layer 14
    // alone, so the ground and bricks on layer 9 cannot answer instead.
    EXPECT_EQ(physics.Raycast({1.5f, 5}, {0, -1}, 5, LayerMask::Layer(14)).point.y, 4.0f);

    // Object layers: a parent per layer, its objects as children in file order, at their rectangles'
    // centres, with the kinds' typed properties.
    struct Expected {
        // Layer name, then object name, as World::Find takes a path from parent to child.
        const char* path;
        const char* kind;
        // The centre of the rectangle in world units with y upwards, although the file gives
        // pixels with y downwards.
        Vector2 position;
        Vector2 size;
        TiledObjectShape shape;
    };
    // LevelEnd shows how centre and size fit together: centre (11.5, 3.5) and size 1 x 5 cover x
    // 11 to 12 and y 1 to 6, from the floor's top to the top of the 6-high map. A point has size
    // zero and its centre is the point itself.
    const Expected expected[] = {
        {"Coins/Coin", "Coin", {8.5f, 3.5f}, {1, 1}, TiledObjectShape::Tile},
        {"Coins/HighCoin", "Coin", {9.5f, 3.5f}, {1, 1}, TiledObjectShape::Rectangle},
        {"Machines/CoinMatic", "CoinMatic", {10.5f, 1.5f}, {1, 1}, TiledObjectShape::Rectangle},
        {"Boxes/SupriseBox", "SupriseBox", {5.5f, 3.5f}, {1, 1}, TiledObjectShape::Rectangle},
        {"Tutorial/JumpHint", "TutorialPoint", {1.5f, 1.0f}, {0, 0}, TiledObjectShape::Point},
        {"End/LevelEnd", "LevelEnd", {11.5f, 3.5f}, {1, 5}, TiledObjectShape::Rectangle},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.path);
        SceneObject* o = world.Find(e.path);
        ASSERT_NE(o, nullptr);
        Built* b = o->GetBehaviour<Built>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->kind, e.kind);
        // The object's place in the world and the rectangle in its description are checked
        // separately, as Build sets the first and Parse the second.
        EXPECT_EQ(o->position().xy(), e.position);
        EXPECT_EQ(b->description.rect.center, e.position);
        EXPECT_EQ(b->description.rect.size(), e.size);
        EXPECT_EQ(b->description.shape, e.shape);
    }
    // The object has gid 5 in the file; counted from 0 like the cells, that is tile 4.
    EXPECT_EQ(world.Find("Coins/Coin")->GetBehaviour<Built>()->description.tileId, 4);
    EXPECT_EQ(world.Find("Coins/Coin")->tag(), "Coin");

    const TiledObject& machine = world.Find("Machines/CoinMatic")->GetBehaviour<Built>()->description;
    // Both values differ from the kind's defaults of 1 and 0, so a property that was dropped and
    // replaced by its default would show here.
    EXPECT_EQ(machine.Int("spawnCount"), 4);
    EXPECT_EQ(machine.Int("coinDirection"), 2);

    SceneObject* enemies = world.Find("Enemies");
    ASSERT_EQ(enemies->childCount(), 2);
    // The object layer's "layer" property goes to its children, not to the parent, which stays on
    // 0. Enemy is the kind to test this with: it is registered with -1, so its build function
    // leaves the layer alone, where the other kinds set their own.
    EXPECT_EQ(enemies->layer(), 0);
    EXPECT_EQ(enemies->GetChild(0)->layer(), 10) << "from the object layer's property";
    EXPECT_EQ(enemies->GetChild(1)->layer(), 10);
    const TiledObject& walker = enemies->GetChild(0)->GetBehaviour<Built>()->description;
    EXPECT_EQ(walker.Int("enemyType"), 0);
    EXPECT_TRUE(walker.Bool("isGoingRight"));
    EXPECT_EQ(walker.Float("speed"), 2.5f);
    // The second enemy leaves these properties out of the file, so the values come from the
    // registry's defaults.
    const TiledObject& defaults = enemies->GetChild(1)->GetBehaviour<Built>()->description;
    EXPECT_FALSE(defaults.Bool("isGoingRight"));
    EXPECT_EQ(defaults.Float("speed"), 1.0f);
    EXPECT_EQ(enemies->GetChild(1)->position().xy(), Vector2(7.5f, 1.25f));
    EXPECT_EQ(world.Find("Tutorial/JumpHint")->GetBehaviour<Built>()->description.String("message"),
              "Tap to jump");

    // Checkpoints: plain point objects in file order.
    SceneObject* checkpoints = world.Find("DeadPositions");
    ASSERT_NE(checkpoints, nullptr);
    ASSERT_EQ(checkpoints->childCount(), 2);
    EXPECT_EQ(checkpoints->GetChild(0)->name(), "P1");
    // P1 is at pixel (64, 320). With 64 pixels to a unit and a map 6 units high, that is x = 64 /
    // 64 = 1 and y = 6 - 320 / 64 = 1.
    EXPECT_EQ(checkpoints->GetChild(0)->position().xy(), Vector2(1, 1));
    // This object has no name in the file and gets the name "Object".
    EXPECT_EQ(checkpoints->GetChild(1)->name(), "Object");
    EXPECT_EQ(checkpoints->GetChild(1)->position().xy(), Vector2(7, 1));
    EXPECT_TRUE(checkpoints->GetChild(1)->behaviours().empty());
}

TEST_F(TiledLoaderTest, BrokenFilesNameFileLineAndProblem) {
    struct Case {
        const char* file;
        // The start of the error after the path. It may stop early, as for malformed XML, where
        // the rest is the XML parser's own wording.
        const char* line;
    };
    const Case cases[] = {
        {"malformed_xml.tmx", ":19: malformed XML: "},
        {"unknown_kind.tmx", ":87: object 6 (SurpriseBox): unknown object kind 'SurpriseBox'"},
        {"missing_tileset.tmx", ":3: tileset file '../tilesets/summer_missing.tsx' is missing"},
        // Refused from its header, before anything would decode its 16 GB of pixels.
        {"giant_picture.tmx", ":5: tileset 'giant': the picture ../../art/giant.png is 65535 x 65535 pixels, "
                              "more than the 8192 x 8192 a picture may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = kLevels / "broken" / c.file;
        const TiledParseResult result = TiledLoader::Parse(path, *kinds);
        EXPECT_FALSE(result.map);
        // rfind with position 0 can match nowhere but at the start, so a result of 0 means the
        // error begins with this text.
        EXPECT_EQ(result.error.rfind(path.string() + c.line, 0), 0u) << result.error;
        EXPECT_EQ(result.error.find('\n'), std::string::npos);
    }
}

// Each case changes one thing in the good fixture.
TEST_F(TiledLoaderTest, EachContentFaultGivesItsLine) {
    const std::string good = Content::ReadFile(kLevels / "every_kind.tmx").value_or("");
    struct Case {
        const char* name;
        const char* from;
        // Must add no line break ahead of the fault, or the expected line number shifts; the
        // properties added to P1 are on one line for this reason.
        const char* to;
        const char* error; // after "FILE:"
    };
    const Case cases[] = {
        {"a property of the wrong type", R"(name="spawnCount" type="int" value="4")",
         R"(name="spawnCount" value="four")",
         "69: object 3 (CoinMatic): property 'spawnCount' must be int, not string"},
        {"a value that does not read as its type", R"(type="float" value="2.5")",
         R"(type="float" value="fast")", "81: object 4 (Enemy): property 'speed': 'fast' is not a float"},
        {"a property the kind does not know", R"(name="coinDirection")", R"(name="direction")",
         "68: object 3 (CoinMatic): unknown property 'direction' (it takes spawnCount, coinDirection)"},
        {"a property on a plain object", R"(<object id="8" name="P1" x="64" y="320">)",
         R"(<object id="8" name="P1" x="64" y="320"><properties><property name="a" value="b"/></properties>)",
         "98: object 8: a plain object has no properties; give it a type"},
        {"a CSV row short of the layer size", "0,0,0,0,0,0,0,0,0,0,0,0,\n0,0,0,0,0,0,6,6",
         "0,0,0,0,0,0,0,0,0,0,0,\n0,0,0,0,0,0,6,6", "25: layer 'Bricks': 71 tiles for a 12 x 6 layer (72)"},
        {"a CSV row too long", "0,0,0,2,1,3,0,0,0,0,0,1,", "0,0,0,2,1,3,0,0,0,0,0,1,1,",
         "15: layer 'Ground': more than 72 tiles for a 12 x 6 layer"},
        {"an unknown tile", "0,0,0,2,1,3,0,0,0,0,0,1,", "0,0,0,2,1,3,0,0,0,0,0,7,",
         "14: layer 'Ground': unknown tile 7"},
        {"a cell that is not a number", "0,0,0,2,1,3,0,0,0,0,0,1,", "0,0,0,2,1,3,0,x,0,0,0,1,",
         "14: layer 'Ground': 'x' is not a tile number"},
        {"an unknown tile on a tile object", R"(gid="5")", R"(gid="99")",
         "62: object 1 (Coin): unknown tile 99"},
        {"a flipped tile", "0,0,0,2,1,3,0,0,0,0,0,1,", "0,0,0,2,1,3,0,0,0,0,0,2147483649,",
         "14: layer 'Ground': flipped or rotated tiles are not supported"},
        {"a layer property of the wrong type", R"(name="layer" type="int" value="9")",
         R"(name="layer" type="float" value="9")",
         "7: layer 'Ground': property 'layer' must be int, not float"},
        {"a physics layer out of range", R"(name="layer" type="int" value="14")",
         R"(name="layer" type="int" value="40")",
         "34: layer 'OneWayPlatforms': property 'layer' must be 0 to 31, not 40"},
        {"base64 tile data", R"(<data encoding="csv">
0,0,0,0,0,0,0,0,0,0,0,0,
0,0,0,0,0,0,0,0,0,0,0,0,
0,0,0,0,0,0,0,0,0,0,0,0,
0,0,0,0,0,0,0,0,0,0,0,1,)",
         R"(<data encoding="base64">
0,0,0,0,0,0,0,0,0,0,0,0,
0,0,0,0,0,0,0,0,0,0,0,0,
0,0,0,0,0,0,0,0,0,0,0,0,
0,0,0,0,0,0,0,0,0,0,0,1,)",
         "9: layer 'Ground': tile data must be CSV (set the map's layer format to CSV)"},
        {"a rotated object", R"(<object id="6" type="SupriseBox")",
         R"(<object id="6" type="SupriseBox" rotation="90")",
         "87: object 6 (SupriseBox): rotated objects are not supported"},
        {"an ellipse", R"(<object id="9" x="448" y="320">
   <point/>)",
         R"(<object id="9" x="448" y="320">
   <ellipse/>)",
         "101: object 9: ellipse objects are not supported"},
    };
    const fs::path path = kLevels / "changed.tmx"; // not on disk: only names the text and places its tileset
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = good;
        const std::size_t at = text.find(c.from);
        // Catches a case whose text no longer matches the fixture; replace would throw on npos.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string_view(c.from).size(), c.to);
        const TiledParseResult result = TiledLoader::ParseText(text, path, *kinds);
        EXPECT_FALSE(result.map);
        // The whole message is compared here, unlike the prefix checks of the other tests, so a
        // change of wording must be made in the table too.
        EXPECT_EQ(result.error, path.string() + ":" + c.error);
    }
    // The control: if the plain text failed under this path, the errors above could not be put
    // down to the one change each case makes.
    EXPECT_TRUE(TiledLoader::ParseText(good, path, *kinds).map) << "the unchanged text parses";
}

// The level text stays good and a faulty shapes.tsx is written next to the path it is parsed
// under. The error must name the tileset, where the fault is, and not the level that refers to it.
TEST_F(TiledLoaderTest, TilesetFaultsNameTheTilesetFile) {
    const fs::path folder = test::ScratchDir();
    const std::string tsx = Content::ReadFile(kLevels / "shapes.tsx").value_or("");
    const std::string level = Content::ReadFile(kLevels / "every_kind.tmx").value_or("");
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* error;
    };
    const Case cases[] = {
        {"an unknown shape", R"(value="slope_down")", R"(value="slope_left")",
         "16: tile 2: shape 'slope_left' is not full, slope_up, slope_down, oneway or none"},
        {"malformed XML", "</tileset>", "</tilesets>", "34: malformed XML: "},
        {"a tile id past the count", R"(<tile id="5">)", R"(<tile id="6">)",
         "29: 'id' must be a whole number from 0 to 5, not '6'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = tsx;
        text.replace(text.find(c.from), std::string_view(c.from).size(), c.to);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // ParseText reads it. Each case overwrites the same file, so a tileset may not be
        // remembered from one parse to the next.
        std::ofstream(folder / "shapes.tsx") << text;
        const TiledParseResult result = TiledLoader::ParseText(level, folder / "level.tmx", *kinds);
        EXPECT_FALSE(result.map);
        EXPECT_EQ(result.error.rfind((folder / "shapes.tsx").string() + ":" + c.error, 0), 0u)
            << result.error;
    }
}

// A level or tileset may name only files inside the content folders: an edited content folder must not
// have the game open whatever its paths lead to.
TEST_F(TiledLoaderTest, PathsLeadingOutOfTheContentFoldersAreRefusedNamingFileAndLine) {
    const fs::path root = test::ScratchDir() / "content";
    // A folder left by an earlier run would make copy_file below fail, since by default it does
    // not overwrite.
    fs::remove_all(root);
    fs::create_directories(root / "levels");
    fs::copy_file(kLevels / "shapes.png", root / "levels" / "shapes.png");
    // The roots are shared by the whole process, so they are set back at the end of the test.
    Content::SetRoots({root});
    const std::string tsx = Content::ReadFile(kLevels / "shapes.tsx").value_or("");
    const std::string level = Content::ReadFile(kLevels / "every_kind.tmx").value_or("");
    const fs::path levelFile = root / "levels" / "level.tmx";
    const fs::path tsxFile = root / "levels" / "shapes.tsx";
    struct Case {
        std::string tilesetSource; // in the level
        std::string imageSource;   // in the tileset
        // Names the file that contains the refused path: the level for a tileset, the tileset for
        // a picture.
        std::string error;         // empty: the level loads
    };
    // The last two cases must load: a path is judged by where it ends.
    // "../../content/levels/shapes.png" climbs out of the root from levels and comes back in, and
    // "../levels/./shapes.tsx" is simply shapes.tsx.
    const std::vector<Case> cases = {
        {"../../../../../../../../etc/passwd", "shapes.png",
         levelFile.string() +
             ":3: tileset file '../../../../../../../../etc/passwd' lies outside the content "
             "folders"},
        {"/dev/zero", "shapes.png",
         levelFile.string() + ":3: tileset file '/dev/zero' lies outside the content folders"},
        {"shapes.tsx", "/dev/zero",
         tsxFile.string() + ":3: tileset 'shapes': the picture '/dev/zero' lies outside the content folders"},
        {"shapes.tsx", "../../../../../../../../etc/passwd",
         tsxFile.string() +
             ":3: tileset 'shapes': the picture '../../../../../../../../etc/passwd' lies outside "
             "the content folders"},
        {"shapes.tsx", "../../" + root.filename().string() + "/levels/shapes.png", ""},
        {"../levels/./shapes.tsx", "shapes.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tilesetSource + " " + c.imageSource);
        std::string map = level;
        // 19 is the length of source="shapes.tsx": 8 characters up to the opening quote, 10 for
        // the name and 1 for the closing quote. The picture's attribute has the same length.
        map.replace(map.find(R"(source="shapes.tsx")"), 19, "source=\"" + c.tilesetSource + "\"");
        std::string tileset = tsx;
        tileset.replace(tileset.find(R"(source="shapes.png")"), 19, "source=\"" + c.imageSource + "\"");
        std::ofstream(tsxFile) << tileset;
        const TiledParseResult result = TiledLoader::ParseText(map, levelFile, *kinds);
        EXPECT_EQ(result.error, c.error);
        // The map must be null exactly when an error is expected, so no case may give both or
        // neither.
        EXPECT_EQ(result.map == nullptr, !c.error.empty());
    }
    Content::SetRoots({});
}

// A scene whose level file fails to load must leave the running scene as it was and log the
// reason; one that loads replaces it.
TEST_F(TiledLoaderTest, LevelSceneLoadsOrKeepsTheCurrentScene) {
    Log::SetEcho(false);
    Content::SetRoots({fs::path(SEASONS_FIXTURES_DIR)});
    World world;
    int extras = 0;
    world.RegisterScene({"Start", {}, [](World& w, const void*) { w.CreateObject("StartMarker"); }});
    world.RegisterScene(
        LevelSceneDefinition("Good", "levels/every_kind.tmx", kinds, [&](World& w, const TiledMap& map) {
            // Runs once the level's objects exist, as the search for Ground shows, so a scene can
            // add to them or look them up here.
            ++extras;
            EXPECT_EQ(map.width, 12);
            EXPECT_NE(w.Find("Ground"), nullptr);
        }));
    world.RegisterScene(LevelSceneDefinition("Broken", "levels/broken/unknown_kind.tmx", kinds));
    world.RegisterScene(LevelSceneDefinition("Missing", "levels/nowhere.tmx", kinds));
    // Start is registered first, so it is the scene running when the failing loads are tried.
    ASSERT_TRUE(world.LoadFirstScene());

    for (const char* name : {"Broken", "Missing"}) {
        // Emptied before each load, so that the last entry read below belongs to this load and not
        // to the one before.
        Log::ClearRecent();
        world.LoadScene(name);
        // The outcome of LoadScene is looked at after one step, for the failing scenes and for
        // Good alike.
        world.Step(1 / 60.f);
        EXPECT_EQ(world.activeScene().name, "Start");
        EXPECT_NE(world.Find("StartMarker"), nullptr);
        ASSERT_FALSE(Log::Recent().empty());
        // Wrapping the literal in std::string compares the characters; two const char pointers
        // would compare addresses.
        EXPECT_NE(
            Log::Recent().back().text.find(name == std::string("Broken") ? "unknown object kind" : "missing"),
            std::string::npos)
            << Log::Recent().back().text;
    }

    world.LoadScene("Good");
    world.Step(1 / 60.f);
    EXPECT_EQ(world.activeScene().name, "Good");
    EXPECT_EQ(extras, 1);
    // The marker belonged to Start, so its absence shows that the old scene's objects went when
    // the new one came in.
    EXPECT_EQ(world.Find("StartMarker"), nullptr);
    EXPECT_EQ(world.Find("DeadPositions")->childCount(), 2);
    Content::SetRoots({});
}

} // namespace
} // namespace engine
