// Notices: one at a time over everything else, each for its seconds of the run's clock, in the order
// they were asked for, with their text kept whole (line breaks too); a screen without one draws none.

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/notices.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The texts the frame drew on the screen.
std::vector<std::string> DrawnTexts(engine::World& world) {
    std::vector<std::string> texts;
    for (const engine::DrawItem& item : world.Get<engine::Renderer>().drawList().screen) {
        if (item.kind == engine::DrawItem::Kind::Text && item.text != nullptr) {
            texts.push_back(item.text->text());
        }
    }
    return texts;
}

// Steps while `text` is the notice on the screen and drawn; the seconds of the run's clock that took.
double SecondsShowing(engine::World& world, const std::string& text) {
    const double from = world.time().unscaledTime;
    const engine::Notices& notices = *world.Find<engine::Notices>();
    while (notices.showing() != nullptr && *notices.showing() == text &&
           DrawnTexts(world) == std::vector<std::string>{text}) {
        world.Step(kDt);
    }
    return world.time().unscaledTime - from;
}

TEST(NoticesTest, EachShowsForItsSecondsInTurnAndAScreenWithoutOneDrawsNothing) {
    engine::Log::SetEcho(false);
    engine::World world;
    engine::Notices& notices = world.Get<engine::Notices>();
    world.Step(kDt);
    EXPECT_EQ(notices.showing(), nullptr);
    EXPECT_TRUE(world.Get<engine::Renderer>().drawList().screen.empty());

    const std::string first = "Your saved progress was damaged.\n/data/prefs.db.corrupt-1";
    const std::string second = "Your progress could not be saved.";
    notices.Show(first);
    notices.Show(second);
    world.Step(kDt);
    EXPECT_NEAR(SecondsShowing(world, first), engine::Notices::kSeconds, kDt);
    // The game's clock stands still behind a pause menu; the notice's goes on.
    world.time().timeScale = 0.0f;
    EXPECT_NEAR(SecondsShowing(world, second), engine::Notices::kSeconds, kDt);
    EXPECT_EQ(notices.showing(), nullptr);
    EXPECT_TRUE(DrawnTexts(world).empty());
    EXPECT_EQ(notices.shown(), (std::vector<std::string>{first, second}));
}

} // namespace
