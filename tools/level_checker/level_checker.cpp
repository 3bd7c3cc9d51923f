/*
 * Checks a parsed level map against rules for its finish and its checkpoints, and can replay the
 * stored solution to count coins. LevelChecker::Check parses the file and passes one LevelReport
 * through CheckEnd, CheckCheckpoints and, if nothing has failed so far, CheckSolutionCoins. Each
 * of them appends to the report: problems make the level fail, notes do not. The checks find
 * objects and ground through Objects, SolidAt and OnGround, which read the map without changing
 * it.
 */
#include "level_checker.hpp"

#include "level_trial.hpp"

#include "engine/input/input_script.hpp"
#include "engine/tilemap/tiled_loader.hpp"
#include "game/scenes/level_scenes.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace solver {

namespace {

using engine::TiledMap;
using engine::TiledObject;

// A stream drops trailing zeros, so 229.5 prints as "229.5" where std::to_string would give
// "229.500000".
std::string Number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Whether cell (x, y) of any colliding tile layer is solid from above.
bool SolidAt(const TiledMap& map, int x, int y) {
    // The bounds are tested for each layer, since layers carry their own width and height, and
    // before the index is formed. Outside a layer counts as empty, not solid.
    for (const engine::TiledLayer& layer : map.layers) {
        if (!layer.isTiles || !layer.tiles.collider || x < 0 || y < 0 || x >= layer.tiles.width ||
            y >= layer.tiles.height || !layer.tiles.tileset) {
            continue;
        }
        const int id = layer.tiles.ids[static_cast<std::size_t>(y * layer.tiles.width + x)];
        const engine::TileInfo* info = layer.tiles.tileset->Info(id);
        // Every shape other than None counts, not just full blocks.
        if (info != nullptr && info->shape != engine::TileShape::None) {
            return true;
        }
    }
    return false;
}

// Whether something stands on solid ground at (x, y): the cell under it is solid.
bool OnGround(const TiledMap& map, float x, float y) {
    // Rows count upwards, so feet at y = 5 stand on row 4. Rounding y forgives a small offset: 4.8
    // and 5.2 also give row 4. x is floored, as 12.7 still lies in column 12.
    return SolidAt(map, static_cast<int>(std::floor(x)), static_cast<int>(std::round(y)) - 1);
}

// An empty layerName or kind matches any. The pointers lead into the map's own layers, so they
// hold only while the map lives and its object lists stay unchanged. The order is that of the
// layers and of the objects in them.
std::vector<const TiledObject*> Objects(const TiledMap& map, const std::string& layerName,
                                        const std::string& kind) {
    std::vector<const TiledObject*> found;
    for (const engine::TiledLayer& layer : map.layers) {
        if (layer.isTiles || (!layerName.empty() && layer.objects.name != layerName)) {
            continue;
        }
        for (const TiledObject& o : layer.objects.objects) {
            if (kind.empty() || o.kind == kind) {
                found.push_back(&o);
            }
        }
    }
    return found;
}

void CheckEnd(const TiledMap& map, LevelReport& r) {
    const auto ends = Objects(map, "", "LevelEnd");
    if (ends.size() != 1) {
        // The position is checked only when there is exactly one announcer, because with none or
        // several it is unclear which to measure.
        r.problems.push_back(map.path + ": " + std::to_string(ends.size()) +
                             " level-end announcers (\"LevelEnd\"), one wanted");
    } else if (ends[0]->rect.center.x < 215.0f || ends[0]->rect.center.x > LevelChecker::kLevelEndX) {
        r.problems.push_back(map.path + ": the level-end announcer stands at x " +
                             Number(ends[0]->rect.center.x) + ", not just before the end at x 229");
    }
    // The run ends past x = 229 and the camera holds from 222: ground all the way, at one height.
    int height = -1;
    // Each column is scanned from the top row down to its first solid cell. A platform at row 7
    // above ground at row 3 therefore gives 7, and counts as a change of height if the column
    // before gave 3.
    for (int x = 222; x < map.width; ++x) {
        int top = -1;
        for (int y = map.height - 1; y >= 0 && top < 0; --y) {
            top = SolidAt(map, x, y) ? y : -1;
        }
        if (top < 0) {
            r.problems.push_back(map.path + ": no ground at x " + std::to_string(x) +
                                 " by the end of the level");
            // The first ground problem ends the whole check, enemies included, so a long gap does
            // not give one message for each column.
            return;
        }
        // A height of -1 means that no column has been measured yet, so the first one has nothing
        // to differ from.
        if (height >= 0 && top != height) {
            r.problems.push_back(map.path + ": the ground by the end changes height at x " +
                                 std::to_string(x));
            return;
        }
        height = top;
    }
    for (const TiledObject* e : Objects(map, "", "Enemy")) {
        // An enemy at exactly 222 is still allowed.
        if (e->rect.center.x > 222.0f) {
            r.problems.push_back(map.path + ": enemy " + std::to_string(e->id) + " at x " +
                                 Number(e->rect.center.x) + " by the end of the level");
        }
    }
}

void CheckCheckpoints(const TiledMap& map, LevelReport& r) {
    // The code below calls front(), which needs at least one checkpoint, so a map that fails here
    // goes no further.
    if (const std::string error = game::CheckDeadPositions(map); !error.empty()) {
        r.problems.push_back(error);
        return;
    }
    const auto points = Objects(map, "DeadPositions", "");
    const auto starts = Objects(map, "", "PlayerStart");
    // A map without a PlayerStart is measured as if the player started at x = 10.
    const float start = starts.empty() ? 10.0f : starts[0]->rect.center.x;
    if (points.front()->rect.center.x > start) {
        r.problems.push_back(map.path + ": the first checkpoint (x " + Number(points.front()->rect.center.x) +
                             ") is right of the start (x " + Number(start) + ")");
    }
    // Starting from the first checkpoint makes its own gap zero, so it is tested for ground only.
    float last = points.front()->rect.center.x;
    for (const TiledObject* p : points) {
        // A gap of exactly 40 passes: after a checkpoint at 50, one at 90 is fine and one at 90.5
        // is reported.
        if (p->rect.center.x - last > LevelChecker::kMaxCheckpointGap) {
            r.problems.push_back(map.path + ": checkpoints " + Number(last) + " and " +
                                 Number(p->rect.center.x) + " are more than 40 units apart");
        }
        if (!OnGround(map, p->rect.center.x, p->rect.center.y)) {
            r.problems.push_back(map.path + ": checkpoint " + std::to_string(p->id) + " at x " +
                                 Number(p->rect.center.x) + " is not on solid ground");
        }
        last = p->rect.center.x;
    }
    // The stretch to the finish counts as a gap too, so the last checkpoint has to stand at x =
    // 189 or later.
    if (LevelChecker::kLevelEndX - last > LevelChecker::kMaxCheckpointGap) {
        r.problems.push_back(map.path + ": the last checkpoint (x " + Number(last) +
                             ") is more than 40 units before the end");
    }
}

void CheckSolutionCoins(const std::filesystem::path& content, const std::string& level, LevelReport& r) {
    const std::filesystem::path file = content / "levels" / "solutions" / (level + ".input");
    std::string error;
    const auto script = engine::InputScript::Load(file.string(), error);
    if (!script) {
        r.problems.push_back(level + ": no solution to replay: " + error);
        return;
    }
    const LevelTrial trial(content, level);
    // The script is turned into a touch plan with the trial's own frame length, so that the plan
    // and the simulation count time alike.
    const TrialOutcome o = trial.Run(engine::TouchPlan::FromScript(*script, LevelTrial::kFrameSeconds));
    if (!o.finished()) {
        r.problems.push_back(file.string() + ": the shipped solution does not finish the level (ends at x " +
                             Number(o.x) + ")");
        return;
    }
    // Coins and stars are notes, so a solution that finishes but leaves coins behind still passes.
    r.notes.push_back(level + ": the solution takes " + std::to_string(o.coins) + " of " +
                      std::to_string(o.totalCoins) + " coins, " + std::to_string(o.stars) + " stars");
    std::string left;
    for (const engine::Vector2 p : o.coinsLeft) {
        left += " (" + Number(p.x) + ", " + Number(p.y) + ")";
    }
    if (!left.empty()) {
        r.notes.push_back(level + ": coins the solver did not take:" + left);
    }
}

} // namespace

LevelReport LevelChecker::Check(const std::string& level, bool replaySolution) const {
    LevelReport r;
    r.level = level;
    const auto parsed =
        engine::TiledLoader::Parse(contentDir_ / "levels" / (level + ".tmx"), *game::LevelObjectKinds());
    // Without a map there is nothing to check, so the parser's error is the only problem in the
    // report.
    if (!parsed.map) {
        r.problems.push_back(parsed.error);
        return r;
    }
    CheckEnd(*parsed.map, r);
    CheckCheckpoints(*parsed.map, r);
    // Replaying means running the level, so it is kept for maps that passed both checks above.
    // Those two both run whatever the first one finds, so one report can hold problems from each.
    if (replaySolution && r.ok()) {
        CheckSolutionCoins(contentDir_, level, r);
    }
    return r;
}

} // namespace solver
