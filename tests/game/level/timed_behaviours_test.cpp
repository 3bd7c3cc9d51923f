// The small timed behaviours: destruction after a delay and deactivation two seconds after enabling.

#include "engine/core/world.hpp"
#include "game/level/destroy_in_time.hpp"
#include "game/level/disable_in_one_second.hpp"

#include <gtest/gtest.h>

namespace {

constexpr float kDt = 0.05f;

void Steps(engine::World& world, int n) {
    for (int i = 0; i < n; ++i) {
        world.Step(kDt);
    }
}

TEST(DestroyInTimeTest, GoesThreeSecondsOfGameTimeAfterItsFirstFrameAndNotWhileTimeStands) {
    engine::World world;
    auto& debris = world.CreateObject("Debris");
    world.CreateObject("Bit", &debris);
    debris.AddBehaviour<game::DestroyInTime>().destroyTime = 3.0f;
    engine::SceneObjectRef ref(&debris);

    Steps(world, 1); // first frame at t = 0.05: due at t = 3.05
    world.time().timeScale = 0.0f;
    Steps(world, 200);
    EXPECT_TRUE(ref);
    world.time().timeScale = 1.0f;
    Steps(world, 59); // t = 3.0
    EXPECT_TRUE(ref);
    Steps(world, 1); // t = 3.05
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.Find("Bit"), nullptr);
}

TEST(DisableInOneSecondTest, DeactivatesItsTargetTwoSecondsAfterEachEnabling) {
    engine::World world;
    auto& banner = world.CreateObject("Banner");
    auto& holder = world.CreateObject("Holder");
    holder.SetActive(false);
    holder.AddBehaviour<game::DisableInOneSecond>().disabledObject = &banner;

    holder.SetActive(true); // enabled at t = 0
    Steps(world, 39);       // t = 1.95
    EXPECT_TRUE(banner.activeSelf());
    Steps(world, 1); // t = 2.0
    EXPECT_FALSE(banner.activeSelf());

    // Every enabling runs its own countdown, whatever happened to the target meanwhile.
    banner.SetActive(true);
    holder.SetActive(false);
    holder.SetActive(true);
    Steps(world, 40);
    EXPECT_FALSE(banner.activeSelf());
}

} // namespace
