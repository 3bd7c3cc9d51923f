// The primary touch from a script (press, release, tap) and from the window's several sources.

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch_sources.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr float kDt = 0.1f;

// One frame's touch as a word: B began, H held, E ended.
std::string Frame(const engine::Input& in) {
    std::string s;
    s += in.touchBegan() ? "B" : "";
    s += in.touchHeld() ? "H" : "";
    s += in.touchEnded() ? "E" : "";
    return s.empty() ? "-" : s;
}

TEST(TouchInputTest, ScriptedTouchBeginsIsHeldAndEnds) {
    engine::World world;
    engine::Input& input = world.Get<engine::Input>();
    std::string error;
    auto script = engine::InputScript::Parse("0.2 press\n0.4 release\n0.6 tap\n", "touch.txt", error);
    ASSERT_TRUE(script) << error;
    input.SetScript(*script);
    std::string frames;
    for (int i = 0; i < 8; ++i) {
        world.Step(kDt);
        frames += Frame(input) + " ";
    }
    // Frames at 0.1 ... 0.8 s: the press at 0.2 is held through 0.3, ends at 0.4; the tap at 0.6 ends at 0.7.
    EXPECT_EQ(frames, "- BH H E - BH E - ");
    EXPECT_EQ(input.touchPosition(), (engine::Vector2{640, 360})) << "script touches land at the centre";
}

TEST(TouchInputTest, SourcesHoldTheOneTouchTogether) {
    engine::World world;
    engine::Input& input = world.Get<engine::Input>();
    engine::TouchSources sources(input);
    using S = engine::TouchSources::Source;
    struct Step {
        void (*act)(engine::TouchSources&);
        const char* expected;
    };
    const Step steps[] = {
        {[](engine::TouchSources& s) {
             s.Hold(S::Mouse, {10, 10});
         },
         "BH"},
        {[](engine::TouchSources& s) {
             s.Hold(S::Space, {10, 10});
         },
         "H"}, // already down: no new touch
        {[](engine::TouchSources& s) {
             s.LetGo(S::Mouse, {10, 10});
         },
         "H"}, // Space still holds it
        {[](engine::TouchSources& s) {
             s.LetGo(S::Space, {10, 10});
         },
         "E"},
        {[](engine::TouchSources& s) {
             s.FingerDown(7, {50, 60});
         },
         "BH"},
        {[](engine::TouchSources& s) {
             s.FingerDown(8, {300, 300});
         },
         "H"}, // a second finger is ignored
        {[](engine::TouchSources& s) {
             s.FingerUp(8, {300, 300});
         },
         "H"},
        {[](engine::TouchSources& s) {
             s.FingerMove(7, {55, 65});
         },
         "H"},
        {[](engine::TouchSources& s) {
             s.FingerUp(7, {55, 65});
         },
         "E"},
        {[](engine::TouchSources& s) {
             s.Hold(S::Up, {640, 360});
         },
         "BH"},
    };
    for (const Step& step : steps) {
        step.act(sources);
        world.Step(kDt);
        EXPECT_EQ(Frame(input), step.expected) << "step " << (&step - steps);
        if (&step - steps == 8) {
            EXPECT_EQ(input.touchPosition(), (engine::Vector2{55, 65})) << "the first finger's moves count";
        }
    }
}

} // namespace
