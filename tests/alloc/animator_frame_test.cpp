// An animator going into a state with more tracks than any it has played makes no heap allocation (a
// walker stomped after a level has been running): its bindings have room for the largest state from the
// start, on the object built in code and on a copy of a template alike.

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

long AllocationCount();

namespace {

constexpr const char* kWalker = R"(<controller>
  <state name="Walk" length="0.5"><curve property="position.y">0:0 0.25:0.1 0.5:0</curve></state>
  <state name="Dead" loop="false" length="1">
    <curve property="scale.y">0:0.6 0.1:0.4 1:0.4</curve>
    <curve property="rotation">0:0 1:90</curve>
    <curve property="position.x">0:0 1:1</curve>
  </state>
  <transition from="*" to="Dead" trigger="dead"/>
</controller>)";

TEST(AnimatorFrameTest, GoingIntoALargerStateMakesNoHeapAllocation) {
    engine::World world;
    std::string error;
    auto controller = std::make_shared<const engine::AnimatorController>(
        *engine::AnimatorController::Parse(kWalker, "test", error));
    auto& built = world.CreateObject("walker").AddBehaviour<engine::Animator>(controller);
    engine::ObjectTemplate walker = world.CreateTemplate("walker template");
    walker.root()->AddBehaviour<engine::Animator>(controller);
    auto& copy = *world.Instantiate(walker).GetBehaviour<engine::Animator>();
    for (int i = 0; i < 60; ++i) { // warm up: starts, walking laps
        world.Step(1.0f / 60.0f);
    }
    const long before = AllocationCount();
    built.SetTrigger("dead");
    copy.SetTrigger("dead");
    for (int i = 0; i < 30; ++i) {
        world.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_TRUE(built.IsInState("Dead"));
    EXPECT_TRUE(copy.IsInState("Dead"));
}

} // namespace
