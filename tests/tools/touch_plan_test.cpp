// Touch plans: each event fires in the frame it names when the script is played at the fixed frame time,
// touches never overlap, and a plan read back from its own script is the same plan.

#include "engine/input/touch_plan.hpp"

#include <gtest/gtest.h>

namespace {

using engine::InputEvent;
using engine::TouchPlan;

constexpr double kDt = 1.0 / 60.0;

// The frame an event fires in: the first whose game time (frame * frame time, summed in float steps as
// the world does) has reached it.
int FiringFrame(double time) {
    double now = 0.0;
    for (int frame = 1; frame < 100000; ++frame) {
        now += static_cast<float>(kDt);
        if (time <= now + 1e-9) {
            return frame;
        }
    }
    return -1;
}

TEST(TouchPlanTest, EachEventFiresInItsOwnFrame) {
    TouchPlan plan;
    plan.Add({1, 2});
    plan.Add({300, 314});
    plan.Add({3599, 3630});
    const auto script = plan.ToScript(kDt);
    ASSERT_EQ(script.events.size(), 6u);
    const int frames[] = {1, 2, 300, 314, 3599, 3630};
    for (std::size_t i = 0; i < script.events.size(); ++i) {
        EXPECT_EQ(FiringFrame(script.events[i].time), frames[i]) << i;
        EXPECT_EQ(script.events[i].kind, i % 2 == 0 ? InputEvent::Kind::Press : InputEvent::Kind::Release);
    }
}

TEST(TouchPlanTest, AddedTouchesKeepOrderAndAFrameUpBetweenThem) {
    struct Case {
        const char* what;
        TouchPlan::Touch added;
        int touches;
        int firstRelease; // of the touch at frame 100
    };
    const Case cases[] = {
        {"after, apart", {130, 140}, 2, 120},
        {"inside the first: the first ends the frame before", {105, 108}, 2, 104},
        {"just after its press: no room", {101, 108}, 1, 120},
        {"overlapping its end: the first is cut short", {110, 125}, 2, 109},
        {"before, running into it: cut short itself", {80, 150}, 2, 120},
    };
    for (const Case& c : cases) {
        TouchPlan plan;
        plan.Add({100, 120});
        plan.Add(c.added);
        ASSERT_EQ(static_cast<int>(plan.touches.size()), c.touches) << c.what;
        for (std::size_t i = 1; i < plan.touches.size(); ++i) {
            EXPECT_LT(plan.touches[i - 1].releaseFrame, plan.touches[i].pressFrame) << c.what;
        }
        for (const TouchPlan::Touch& t : plan.touches) {
            EXPECT_LT(t.pressFrame, t.releaseFrame) << c.what;
            if (t.pressFrame == 100) {
                EXPECT_EQ(t.releaseFrame, c.firstRelease) << c.what;
            }
        }
    }
}

TEST(TouchPlanTest, APlanReadBackFromItsTextIsTheSamePlan) {
    TouchPlan plan;
    plan.Add({17, 22});
    plan.Add({230, 231});
    plan.Add({2999, 3030});
    std::string error;
    const auto script = engine::InputScript::Parse(plan.ToText(kDt, "a test plan"), "plan", error);
    ASSERT_TRUE(script) << error;
    const TouchPlan back = TouchPlan::FromScript(*script, kDt);
    ASSERT_EQ(back.touches.size(), plan.touches.size());
    for (std::size_t i = 0; i < plan.touches.size(); ++i) {
        EXPECT_EQ(back.touches[i].pressFrame, plan.touches[i].pressFrame);
        EXPECT_EQ(back.touches[i].releaseFrame, plan.touches[i].releaseFrame);
    }
}

} // namespace
