// The rescue bubble's burst: the tap that runs the runner again breaks the bubble, and its pop plays
// where the bubble was (round the same centre, staying there while the runner goes on), frame after
// frame, and is gone once it has played. The bubble's own timing is the death test's.

#include "game/player/rescue_level.hpp"

#include "engine/input/input.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using test::RescueLevel;

// A floor 60 cells wide with a pit from x 20 to 23; the runner starts at x 2, the checkpoint behind the
// pit is at x 10.
std::vector<std::string> PitLevel() {
    std::vector<std::string> rows(7, std::string(60, ' '));
    std::string floor(60, '#');
    for (int x = 20; x <= 23; ++x) {
        floor[static_cast<std::size_t>(x)] = ' ';
    }
    rows.push_back(floor);
    return rows;
}

struct Seen {
    int frame = -1; // which picture of the sheet's `prefix`_N, -1: none in sight
    engine::Vector2 centre;
};

// The picture of `prefix`_0.._3 of the rescue sheet that the frame draws in sight (not faded out).
Seen Drawn(engine::World& world, const std::string& prefix) {
    const engine::DrawList& list = world.Get<engine::Renderer>().drawList();
    for (const engine::DrawItem& item : list.world) {
        for (int i = 0; i < 4; ++i) {
            const engine::Sprite s = engine::Sprite::Find("rescue", prefix + std::to_string(i));
            if (item.image == s.image && item.source == s.rect && item.color.a > 0.01f) {
                const auto& c = item.corners;
                return {i, (c[0] + c[1] + c[2] + c[3]) * 0.25f};
            }
        }
    }
    return {};
}

class BubblePopTest : public ::testing::Test {
protected:
    void SetUp() override {
        level = std::make_unique<RescueLevel>(PitLevel(), engine::Vector3{2.0f, 1.0f, 0.0f},
                                              std::vector<float>{0.5f, 10.0f, 30.0f});
        level->StartLevel();
    }
    Seen Pop() { return Drawn(level->world, "bubble_pop_"); }
    Seen Bubble() { return Drawn(level->world, "bubble_"); }

    std::unique_ptr<RescueLevel> level;
};

TEST_F(BubblePopTest, TheTapBurstsTheBubbleWhereItWasAndThePopIsGoneOnceItHasPlayed) {
    ASSERT_TRUE(level->StepUntil([&] { return level->player->state() == game::PlayerState::Dead; }));
    // Through the carry and the wait for the tap: the bubble, never its pop.
    bool popped = false;
    ASSERT_TRUE(level->StepUntil(
        [&] {
            popped = popped || Pop().frame >= 0;
            return level->TapAlert() != nullptr;
        },
        400));
    level->Step(4);
    EXPECT_FALSE(popped) << "a pop before the tap";
    const Seen bubble = Bubble();
    ASSERT_GE(bubble.frame, 0);
    EXPECT_EQ(Pop().frame, -1);

    engine::Input& input = level->world.Get<engine::Input>();
    input.QueuePress({5.0f, 5.0f});
    level->Step();
    EXPECT_EQ(Pop().frame, -1) << "the press alone bursts nothing";
    input.QueueRelease({5.0f, 5.0f});
    level->Step(); // the tap
    const Seen first = Pop();
    EXPECT_EQ(first.frame, 0);
    EXPECT_NEAR(first.centre.x, bubble.centre.x, 0.02f);
    EXPECT_NEAR(first.centre.y, bubble.centre.y, 0.02f);

    // It plays on where the bubble was while the runner runs off, and is gone within a third of a second.
    std::set<int> frames;
    int shownFor = 0;
    for (int f = 0; f < 40; ++f) {
        const Seen now = Pop();
        if (now.frame >= 0) {
            frames.insert(now.frame);
            ++shownFor;
            EXPECT_NEAR(now.centre.x, bubble.centre.x, 0.02f) << "frame " << f;
        }
        level->Step();
    }
    EXPECT_TRUE(level->player->started());
    EXPECT_GT(level->controller->sceneObject().position().x, bubble.centre.x + 1.0f);
    EXPECT_EQ(frames, (std::set<int>{0, 1, 2, 3}));
    EXPECT_GE(shownFor, 12);
    EXPECT_LE(shownFor, 20);
    EXPECT_EQ(Pop().frame, -1);
    EXPECT_EQ(Bubble().frame, -1) << "the runner is out of its bubble";
}

} // namespace
