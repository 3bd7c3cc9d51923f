/*
 * Builds the small test worlds from rows of text and drives them frame by frame. The constructor
 * goes over the same rows once per kind of tile map and once more for the enemy and bouncer boxes,
 * turning text rows, which run downwards, into cells, whose y runs upwards. Tests then add a
 * runner or camera as needed and advance time with Step, which Click uses too.
 */
#include "game/fixture_world.hpp"

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/render/camera.hpp"
#include "game/audio/audio_manager_content.hpp"
#include "game/scenes/runner_object.hpp"

#include "shape_tileset.hpp"
#include "shipped_content.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace test {
namespace {

// Makes one tile map with a collider from the characters of `rows` that occur in `chars`, ignoring
// the others. Returns null, and creates no object, when none occurs, so a FixtureWorld pointer is
// null for a kind its drawing lacks. The world owns the map.
engine::TileMap* MakeMap(engine::World& world, const char* name, const char* tag, int layer,
                         const std::vector<std::string>& rows, const std::string& chars) {
    const int height = static_cast<int>(rows.size());
    int width = 0;
    // The longest row sets the width; cells beyond the end of a shorter row stay empty (-1).
    for (const auto& r : rows) {
        width = std::max(width, static_cast<int>(r.size()));
    }
    std::vector<int> ids(static_cast<std::size_t>(width * height), -1);
    bool any = false;
    for (int row = 0; row < height; ++row) {
        // Flips the rows: with a height of 3, row 0 becomes y = 2 and row 2 becomes y = 0.
        const int y = height - 1 - row;
        for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(row)].size()); ++x) {
            const char c = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
            if (chars.find(c) == std::string::npos) {
                continue;
            }
            // Characters without a shape of their own, such as 'o' and 'B', become full cells.
            const int id = c == '/' ? kSlopeUp : c == '\\' ? kSlopeDown : c == '=' ? kOneWay : kFull;
            ids[static_cast<std::size_t>(y * width + x)] = id;
            any = true;
        }
    }
    if (!any) {
        return nullptr;
    }
    auto& object = world.CreateObject(name);
    object.SetTag(tag);
    object.SetLayer(layer);
    auto& map = object.AddBehaviour<engine::TileMap>();
    map.SetTiles(ShapesTileset(), {0, 0}, width, height, std::move(ids));
    object.AddBehaviour<engine::TileMapCollider>();
    return &map;
}

} // namespace

FixtureWorld::FixtureWorld(const std::vector<std::string>& rows) {
    ground = MakeMap(world, "Ground", "Ground", 9, rows, "#/\\");
    oneWay = MakeMap(world, "OneWay", "OneWayPlatform", 14, rows, "=");
    obstacles = MakeMap(world, "SmallObstacles", "SmallObstacleTileMap", 9, rows, "o");
    bricks = MakeMap(world, "Bricks", "DynamicTileMap", 9, rows, "B");
    const int height = static_cast<int>(rows.size());
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;
        for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(row)].size()); ++x) {
            const char c = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
            if (c != 'E' && c != 'X') {
                continue;
            }
            auto& o = world.CreateObject(c == 'E' ? "Enemy" : "Bouncer");
            o.SetLayer(c == 'E' ? 10 : 15);
            // The half unit puts the box at the centre of its cell: column 3 of the bottom row
            // gives (3.5, 0.5).
            o.SetPosition({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f});
            o.AddBehaviour<engine::BoxCollider>().size = {1.0f, 1.0f};
            (c == 'E' ? enemies : bouncers).push_back(&o);
        }
    }
}

FixtureWorld::~FixtureWorld() {
    // Audio is absent in worlds that never needed it. The world member still exists here, as
    // members are destroyed after this body.
    if (engine::Audio* audio = world.Find<engine::Audio>()) {
        audio->WaitForLoads();
    }
}

engine::SceneObject& FixtureWorld::AddRunner(engine::Vector3 feet) {
    // Content comes first, since the audio manager and the runner are built from it.
    test::UseShippedContent();
    game::AddAudioManager(world);
    return game::BuildRunner(world, feet);
}

void FixtureWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        world.Step(kFrameTime);
    }
}

engine::SceneObject& FixtureWorld::AddMainCamera(float orthographicSize, engine::Vector3 at) {
    engine::SceneObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.SetPosition(at);
    camera.AddBehaviour<engine::Camera>().orthographicSize = orthographicSize;
    return camera;
}

std::vector<std::string> FlatLevel(int width, int airRows) {
    std::vector<std::string> rows(static_cast<std::size_t>(airRows),
                                  std::string(static_cast<std::size_t>(width), ' '));
    // The floor goes last to become y = 0: a width of 3 with 2 air rows gives two blank rows and
    // then "###".
    rows.push_back(std::string(static_cast<std::size_t>(width), '#'));
    return rows;
}

void FixtureWorld::Click(const std::string& path) {
    engine::Input& input = world.Get<engine::Input>();
    engine::Vector2 point;
    // Fails when no resolver is installed or the path is not resolved. The assertion leaves only
    // this function; the calling test runs on.
    ASSERT_TRUE(input.resolveClick && input.resolveClick(path, point)) << path;
    input.QueuePress(point);
    Step();
    input.QueueRelease(point);
    Step();
}

} // namespace test
