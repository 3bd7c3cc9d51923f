// Timed routines: waits in game time, the time scale, waiting for another routine, and the ways a routine
// ends.

#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::NextFrame;
using engine::Routine;
using engine::WaitForSeconds;

// Starts coroutines on a Script behaviour and steps the world in frames of 0.1 s, so waits can be
// worked out as frame numbers. Each routine notes "text@frame" in the script's list, which the
// tests compare. StartRoutine runs the body up to its first wait before it returns; later parts
// run inside World::Step.
constexpr float kDt = 0.1f;

class Script : public engine::BehaviourOf<Script> {
public:
    std::vector<std::string> steps;
    void Note(std::string s) { steps.push_back(s + "@" + std::to_string(world().time().frameCount)); }

    Routine Waits() {
        Note("begin");
        co_await NextFrame();
        Note("frame");
        co_await WaitForSeconds(0.35f);
        Note("seconds");
    }
    Routine Child() {
        co_await WaitForSeconds(0.2f);
        Note("child");
    }
    Routine Parent() {
        // Waiting on the child's handle suspends the parent until the child has ended.
        co_await StartRoutine(Child());
        Note("parent");
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            Note("tick");
        }
    }
    Routine Named(std::string argument) {
        Note(argument);
        co_return;
    }

protected:
    // Turns a name given as text into a coroutine. An empty result makes StartRoutine return a
    // handle that is not valid.
    std::optional<Routine> RoutineByName(std::string_view name, std::string argument) override {
        if (name == "Named") {
            return Named(std::move(argument));
        }
        return std::nullopt;
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(kDt);
        }
    }
    engine::World world;
    // Must stay declared after world, since members are initialised in order and this one is
    // created in it.
    Script& script = world.CreateObject("S").AddBehaviour<Script>();
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceThenWaitsInGameTime) {
    script.StartRoutine(script.Waits());
    EXPECT_EQ(script.steps, (std::vector<std::string>{"begin@0"}));
    Steps(1);
    EXPECT_EQ(script.steps.back(), "frame@1");
    // 0.35 s after frame 1 (t = 0.1) is t = 0.45: frame 5 (t = 0.5).
    Steps(3);
    EXPECT_EQ(script.steps.size(), 2u);
    Steps(1);
    EXPECT_EQ(script.steps.back(), "seconds@5");
}

TEST_F(RoutineTest, StoppedClockHoldsSecondWaitsButNotFrameWaits) {
    world.time().timeScale = 0.0f;
    script.StartRoutine(script.Waits());
    Steps(50);
    EXPECT_EQ(script.steps, (std::vector<std::string>{"begin@0", "frame@1"}));
    world.time().timeScale = 1.0f;
    // Frames were counted while the clock stood still, so this goes on from 50. The wait of 0.35 s
    // needs four frames of 0.1 s and ends in frame 54.
    Steps(4);
    EXPECT_EQ(script.steps.back(), "seconds@54");
}

TEST_F(RoutineTest, ParentResumesInTheFrameItsChildEnds) {
    script.StartRoutine(script.Parent());
    Steps(2);
    EXPECT_EQ(script.steps, (std::vector<std::string>{"child@2", "parent@2"}));
}

TEST_F(RoutineTest, EndsWhenTheObjectIsDeactivatedOrDestroyedOrStopped) {
    auto handle = script.StartRoutine(script.Forever());
    Steps(2);
    EXPECT_EQ(script.steps.size(), 2u);
    script.sceneObject().SetActive(false);
    // Deactivation ends the routine at once, with no Step between.
    EXPECT_FALSE(handle.IsRunning());
    script.sceneObject().SetActive(true);
    Steps(2);
    EXPECT_EQ(script.steps.size(), 2u); // reactivation does not bring it back

    handle = script.StartRoutine(script.Forever());
    script.StartRoutine(script.Forever());
    Steps(1);
    // The routine ended by the deactivation is no longer counted, only the two started since.
    EXPECT_EQ(world.routines().RunningCount(), 2);
    script.StopAllRoutines();
    EXPECT_EQ(world.routines().RunningCount(), 0);

    handle = script.StartRoutine(script.Forever());
    world.Destroy(script.sceneObject());
    // Destroy takes effect in the Step, so the handle is checked after it.
    Steps(1);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(world.routines().RunningCount(), 0);
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutines) {
    auto handle = script.StartRoutine(script.Forever());
    script.SetEnabled(false);
    Steps(2);
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(script.steps.size(), 2u);
}

TEST_F(RoutineTest, StartsByNameWithOneTextArgument) {
    script.StartRoutine("Named", "Level23");
    // Named has no wait, so it has already finished in frame 0 when StartRoutine returns.
    EXPECT_EQ(script.steps, (std::vector<std::string>{"Level23@0"}));
    EXPECT_FALSE(script.StartRoutine("Missing", "x").valid());
}

} // namespace
