// The runner on slopes, played as a player would: landing on a slope from a jump, running down into an
// up-slope, climbing, over hills, plateaus and valleys with touches at many timings. After every frame the
// runner's box must be clear of the solid tiles, and it must never die where there is no pit.

#include "game/fixture_world.hpp"
#include "ground_overlap.hpp"

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/physics/player_controller.hpp"
#include "game/player/player_input.hpp"
#include "game/scenes/runner_object.hpp"
#include "game/scenes/scene_list.hpp"

#include <gtest/gtest.h>

#include "shipped_content.hpp"

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::PlayerInput;
using game::PlayerState;

constexpr float kDt = test::FixtureWorld::kFrameTime;
// A box this much inside a tile counts as sunk (float rounding stays far below it).
constexpr float kSunk = 1e-3f;

test::BoxExtent BoxOf(const engine::SceneObject& runner) {
    const engine::Bounds b = runner.GetBehaviour<engine::BoxCollider>()->bounds();
    return {b.min().x, b.min().y, b.max().x, b.max().y};
}

// Ground drawn column by column from the left, starting at a given height: flat runs, 45-degree slopes up
// and down, and cliffs down. No pits: there is ground under every column.
class Profile {
public:
    explicit Profile(int height) : start_(height), height_(height) {}
    int start() const { return start_; }
    Profile& Flat(int n) {
        for (int i = 0; i < n; ++i) {
            columns_.push_back({height_, '#'});
        }
        return *this;
    }
    Profile& Up(int n) {
        for (int i = 0; i < n; ++i) {
            columns_.push_back({height_++, '/'});
        }
        return *this;
    }
    Profile& Down(int n) {
        for (int i = 0; i < n; ++i) {
            columns_.push_back({--height_, '\\'});
        }
        return *this;
    }
    Profile& Cliff(int n) {
        height_ -= n;
        return *this;
    }
    int width() const { return static_cast<int>(columns_.size()); }
    // Full ground up to each column's base, its slope tile on top; `air` rows over the highest ground.
    std::vector<std::string> Rows(int air = 8) const {
        int top = 0;
        for (const Column& c : columns_) {
            top = std::max(top, c.base + 1);
        }
        const int height = top + air;
        std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(columns_.size(), ' '));
        for (std::size_t x = 0; x < columns_.size(); ++x) {
            for (int y = 0; y <= columns_[x].base; ++y) {
                const char c = y < columns_[x].base ? '#' : columns_[x].top;
                if (y < columns_[x].base || c != '#') {
                    rows[static_cast<std::size_t>(height - 1 - y)][x] = c;
                }
            }
        }
        return rows;
    }

private:
    struct Column {
        int base; // full tiles below this height; the top tile (a slope) sits at it
        char top; // '#' for none: the column's ground ends at `base`
    };
    std::vector<Column> columns_;
    int start_;
    int height_;
};

// A profile from its steps, each a letter and a count: "f" flat, "u" up, "d" down, "c" a cliff down.
Profile Ground(int height, const std::string& steps) {
    Profile p(height);
    std::istringstream in(steps);
    std::string step;
    while (in >> step) {
        const int n = std::stoi(step.substr(1));
        switch (step[0]) {
        case 'f':
            p.Flat(n);
            break;
        case 'u':
            p.Up(n);
            break;
        case 'd':
            p.Down(n);
            break;
        default:
            p.Cliff(n);
            break;
        }
    }
    return p;
}

// Touches as a player gives them: presses at `first`, then every `period` seconds, each held `hold`.
struct Touches {
    double first = 1e9; // none
    double period = 1e9;
    double hold = 0.05;
    bool HeldAt(double t) const {
        if (t < first) {
            return false;
        }
        return std::fmod(t - first, period) < hold;
    }
};

// Runners started together at `startXs` on a drawn level without walls, all given the same touches: each
// meets the slopes at its own moment of the touches. The faults found, in words: a runner sunk into a
// solid tile, stopped as if by a wall, dead, or not past `endX` within `limit` seconds.
std::vector<std::string> Play(const std::vector<std::string>& rows, const std::vector<float>& startXs,
                              float startY, float endX, const Touches& touches, double limit) {
    test::FixtureWorld f(rows);
    std::vector<engine::SceneObject*> runners;
    for (float x : startXs) {
        runners.push_back(runners.empty() ? &f.AddRunner({x, startY, 0.0f})
                                          : &game::BuildRunner(f.world, {x, startY, 0.0f}));
    }
    f.Step(); // set-up hooks
    for (engine::SceneObject* runner : runners) {
        runner->GetBehaviour<PlayerInput>()->InitializePlayer();
    }
    engine::Input& input = f.world.Get<engine::Input>();
    const auto solid = test::SolidTileMaps(f.world);
    std::vector<std::string> faults;
    std::vector<bool> done(runners.size(), false);
    std::size_t running = runners.size();
    bool held = false;
    const double start = f.world.time().time;
    while (running > 0 && f.world.time().time - start < limit) {
        const double t = f.world.time().time - start;
        if (touches.HeldAt(t) != held) {
            held = !held;
            held ? input.QueuePress({640, 360}) : input.QueueRelease({640, 360});
        }
        f.Step();
        for (std::size_t i = 0; i < runners.size(); ++i) {
            if (done[i]) {
                continue;
            }
            const engine::Vector3 at = runners[i]->position();
            const PlayerState state = runners[i]->GetBehaviour<PlayerInput>()->state();
            const test::Overlap sunk = test::SolidOverlap(solid, BoxOf(*runners[i]));
            std::ostringstream fault;
            if (sunk.depth > kSunk) {
                fault << "sunk " << sunk.depth << " into cell (" << sunk.cellX << ", " << sunk.cellY << ")";
            } else if (runners[i]->GetBehaviour<game::PlayerController>()->collisionState.right) {
                fault << "stopped by a slope as by a wall";
            } else if (state == PlayerState::Dead) {
                fault << "dead";
            } else if (at.x <= endX) {
                continue;
            }
            done[i] = true;
            --running;
            if (fault.tellp() > 0) {
                fault << " at t = " << t << ", x = " << at.x << ", y = " << at.y << " (state "
                      << static_cast<int>(state) << "), started at x = " << startXs[i];
                faults.push_back(fault.str());
            }
        }
    }
    for (std::size_t i = 0; i < runners.size(); ++i) {
        if (!done[i]) {
            faults.push_back("stuck at x = " + std::to_string(runners[i]->position().x) +
                             ", started at x = " + std::to_string(startXs[i]));
        }
    }
    return faults;
}

std::string PlayOne(const std::vector<std::string>& rows, float startX, float startY, float endX,
                    const Touches& touches, double limit) {
    const std::vector<std::string> faults = Play(rows, {startX}, startY, endX, touches, limit);
    return faults.empty() ? "" : faults.front();
}

// The slope of level 1-1 at x = 52: flat ground at height 3, two tiles up to a plateau at 5, two down.
Profile Level11Slope() {
    return Ground(3, "f14 u2 f10 d2 f8");
}

TEST(SlopeRunTest, LandingOnLevel11sFirstSlopeAfterATapRestsOnIt) {
    // The program's own start: the splash scene's persistent objects, then the level, then the script.
    test::UseShippedContent();
    engine::World world;
    world.Get<engine::Audio>().OpenSilent("test");
    std::string error;
    auto script = engine::InputScript::Load(SEASONS_FIXTURES_DIR "/level11_slope_landing.input", error);
    ASSERT_TRUE(script) << error;
    world.Get<engine::Input>().SetScript(std::move(*script));
    game::RegisterScenes(world);
    ASSERT_TRUE(world.LoadFirstScene());
    game::PrepareDirectStart("Level11");
    world.LoadScene("Level11");

    engine::SceneObject* runner = nullptr;
    std::vector<const engine::TileMap*> solid;
    while (world.time().time < 14.0) {
        world.Step(kDt);
        if (runner == nullptr) {
            auto* controller = world.FindObjectOfType<game::PlayerController>();
            runner = controller != nullptr ? &controller->sceneObject() : nullptr;
            solid = test::SolidTileMaps(world);
            continue;
        }
        const test::Overlap sunk = test::SolidOverlap(solid, BoxOf(*runner));
        ASSERT_LE(sunk.depth, kSunk) << "t = " << world.time().time << ", x = " << runner->position().x
                                     << ", y = " << runner->position().y;
    }
    // Up the slope at the run speed and on over the plateau (the sunk runner crept at a third of a unit a
    // second, and died at x = 56.5).
    ASSERT_NE(runner, nullptr);
    EXPECT_NE(runner->GetBehaviour<PlayerInput>()->state(), PlayerState::Dead);
    EXPECT_GT(runner->position().x, 60.0f);
    world.Get<engine::Audio>().WaitForLoads();
    game::SceneController::currentAct = 0;
    game::SceneController::currentLevel = 0;
}

TEST(SlopeRunTest, LandingOnASlopeAfterATapRestsOnIt) {
    const Profile p = Level11Slope();
    // The tap that lands the runner on the slope's lower half, as 9.55 s does in level 1-1.
    Touches tap;
    tap.first = 2.40;
    EXPECT_EQ(PlayOne(p.Rows(), 2.0f, 3.0f, static_cast<float>(p.width()) - 2.0f, tap, 10.0), "");
}

TEST(SlopeRunTest, RunningDownIntoAnUpSlopeWithoutATouchRestsOnIt) {
    // A valley: three tiles down at 45 degrees, three up.
    const Profile p = Ground(4, "f6 d3 u3 f8");
    EXPECT_EQ(PlayOne(p.Rows(), 2.0f, 4.0f, static_cast<float>(p.width()) - 2.0f, {}, 10.0), "");
}

TEST(SlopeRunTest, ClimbingASlopeKeepsTheRunSpeedOnTheGround) {
    test::FixtureWorld f(Ground(1, "f6 u6 f6").Rows());
    engine::SceneObject& runner = f.AddRunner({2.0f, 1.0f, 0.0f});
    auto* player = runner.GetBehaviour<PlayerInput>();
    f.Step();
    player->InitializePlayer();
    // Up to speed before the slope's foot at x = 6 (the box's front is 0.4 ahead of its position).
    while (runner.position().x < 5.6f) {
        f.Step();
    }
    const double footAt = f.world.time().time;
    while (runner.position().x < 11.6f) {
        f.Step();
        ASSERT_EQ(player->state(), PlayerState::Run) << "x = " << runner.position().x;
        ASSERT_TRUE(player->grounded) << "x = " << runner.position().x;
        // Resting on the slope: its front corner on the surface.
        ASSERT_NEAR(runner.position().y, std::min(7.0f, runner.position().x + 0.4f - 5.0f), 1e-3f);
    }
    // Six tiles up at the run speed, as fast as on the flat.
    EXPECT_NEAR(f.world.time().time - footAt, 6.0 / PlayerInput::kRunSpeed, 2.0 * kDt);
}

struct SlopeLevel {
    const char* name;
    Profile profile;
};

std::vector<SlopeLevel> SlopeLevels() {
    return {
        // Hills one to six tiles high, with plateaus of one to twelve.
        {"low hills", Ground(1, "f10 u1 f1 d1 f2 u2 f12 d2 f2 u3 f3 d3 f3")},
        {"high hills", Ground(1, "f10 u4 f2 d4 f2 u5 f8 d5 f2 u6 f5 d6 f3")},
        {"plateaus", Ground(1, "f10 u1 f4 d1 u1 f6 d1 f1 u1 f10 d1 u2 f7 d2 f3")},
        // Valleys: a V of three, a V of one, a lopsided one; hills meeting at their feet.
        {"valleys", Ground(5, "f10 d3 u3 f2 d1 u1 f2 d2 u4 d4 u1 d1 f4")},
        // Slopes met while falling: off cliffs onto slopes below, and off a hill's top onto the next.
        {"cliffs", Ground(3, "f10 u4 f2 c4 u3 f1 c2 u2 d2 c1 d2 f4")},
    };
}

TEST(SlopeRunTest, NoTouchTimingSinksTheRunnerIntoSlopesOrKillsIt) {
    // No touch at all; taps every 0.9 s; touches held 0.3 s every 1.3 s. Each touched crowd starts spread
    // over the ground run in one period, and the slopes come at other moments of each period, so every
    // slope is met on the ground, rising and falling.
    struct Crowd {
        Touches touches;
        int runners;
    };
    const Crowd crowds[] = {{{}, 1}, {{0.5, 0.9, 0.05}, 6}, {{0.5, 1.3, 0.3}, 6}};
    int runs = 0;
    std::vector<std::string> faults;
    for (const SlopeLevel& level : SlopeLevels()) {
        const float endX = static_cast<float>(level.profile.width()) - 2.0f;
        for (const Crowd& crowd : crowds) {
            std::vector<float> startXs;
            const double spread =
                crowd.touches.period < 10.0 ? crowd.touches.period * PlayerInput::kRunSpeed : 0.0;
            for (int i = 0; i < crowd.runners; ++i) {
                startXs.push_back(1.0f + static_cast<float>(spread) * static_cast<float>(i) /
                                             static_cast<float>(crowd.runners));
            }
            for (const std::string& fault :
                 Play(level.profile.Rows(), startXs, static_cast<float>(level.profile.start()), endX,
                      crowd.touches, 30.0)) {
                faults.push_back(std::string(level.name) + ", touches every " +
                                 std::to_string(crowd.touches.period) + " s: " + fault);
            }
            runs += crowd.runners;
        }
    }
    for (const std::string& f : faults) {
        ADD_FAILURE() << f;
    }
    EXPECT_EQ(faults.size(), 0u) << "of " << runs << " runs";
}

} // namespace
