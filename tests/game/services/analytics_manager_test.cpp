/*
 * Checks that each milestone report is stored once in the preferences, and that queued analytics
 * events reach the log file. The manager, the preference store and the analytics service are
 * single instances shared by the process, so SetUp empties the store before each test. Tests then
 * read the store directly to see what a report wrote.
 */
#include "game/services/analytics_manager.hpp"

#include "engine/analytics/analytics.hpp"
#include "engine/core/content.hpp"
#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/core/game_controller.hpp"

#include <gtest/gtest.h>

#include "scratch.hpp"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace game {
namespace {

using Milestones = std::map<std::string, std::int32_t>;

class AnalyticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // Committing after the delete leaves an empty store with no pending changes.
        store().DeleteAll();
        store().Commit();
    }
    static engine::PreferenceStore& store() { return engine::PreferenceStore::Instance(); }
    // The three milestone keys and what the store holds under each (absent: not in the map).
    static Milestones Reached() {
        // Presence is tested apart from the value, so a key stored as 0 would still appear in the
        // map.
        Milestones m;
        for (const char* key : {"LevelOneFinished", "ActOneFinished", "GameFinished"}) {
            if (store().HasKey(key)) {
                m[key] = store().GetInt(key);
            }
        }
        return m;
    }
};

TEST_F(AnalyticsManagerTest, OneInstanceForTheWholeRun) {
    EXPECT_EQ(&AnalyticsManager::Instance(), &AnalyticsManager::Instance());
}

// Each report sets its own flag and no other; a second report of the same milestone writes nothing.
TEST_F(AnalyticsManagerTest, EachMilestoneIsRecordedOnceUnderItsOwnKey) {
    struct Case {
        const char* key;
        std::function<void(AnalyticsManager&)> report;
    };
    const Case cases[] = {
        {"LevelOneFinished", [](AnalyticsManager& a) { a.ReportLevelOneCompleted(); }},
        {"ActOneFinished", [](AnalyticsManager& a) { a.ReportActOneFinished(); }},
        {"GameFinished", [](AnalyticsManager& a) { a.ReportGameFinished(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Emptied for each case, so comparing the whole map also proves that the other two keys
        // were not written.
        store().DeleteAll();
        store().Commit();
        c.report(AnalyticsManager::Instance());
        EXPECT_EQ(Reached(), (Milestones{{c.key, 1}}));
        // Clears the pending mark left by the first report, so a pending change after the second
        // could only come from that one.
        store().Commit();
        c.report(AnalyticsManager::Instance());
        EXPECT_FALSE(store().hasPendingChanges()) << "a milestone reached already is written again";
        EXPECT_EQ(Reached(), (Milestones{{c.key, 1}}));
    }
}

// A value other than 0 already counts as reached: a report never overwrites it.
TEST_F(AnalyticsManagerTest, AReachedMilestoneKeepsItsStoredValue) {
    // With 7 instead of the usual 1, an overwrite would be visible.
    store().SetInt("GameFinished", 7);
    store().Commit();
    AnalyticsManager::Instance().ReportGameFinished();
    EXPECT_EQ(store().GetInt("GameFinished"), 7);
}

// The data-version reset of the game controller drops the milestones, so they can be reached again.
TEST_F(AnalyticsManagerTest, AfterTheDataResetTheMilestonesCanBeReachedAgain) {
    AnalyticsManager::Instance().ReportLevelOneCompleted();
    AnalyticsManager::Instance().ReportActOneFinished();
    // An old data version makes the controller drop the stored data when it is created below.
    store().SetInt("version", 1);
    store().Commit();

    engine::Content::SetRoots({std::filesystem::path(SEASONS_FIXTURES_DIR) / "language" / "two_languages"});
    engine::Device::SetLanguageOverride("English");
    {
        // The inner scope destroys the world and its controller while the language override and
        // content roots are still set.
        engine::World world;
        world.CreateObject("GameController").AddBehaviour<GameController>();
    }
    engine::Device::SetLanguageOverride("");
    // This fixture has no TearDown, so the test resets the process-wide roots itself.
    engine::Content::SetRoots({});
    EXPECT_EQ(Reached(), Milestones{});

    AnalyticsManager::Instance().ReportLevelOneCompleted();
    EXPECT_EQ(Reached(), (Milestones{{"LevelOneFinished", 1}}));
}

TEST_F(AnalyticsManagerTest, FlushEventsAppendsTheQueuedEventsToTheEventLog) {
    const std::filesystem::path file = test::ScratchDir() / "analytics.jsonl";
    // The log is appended to, so a file left by an earlier run would break the count of one line.
    std::filesystem::remove(file);
    engine::Analytics& analytics = engine::Analytics::Instance();
    ASSERT_TRUE(analytics.Open(file));
    analytics.LogEvent("screen_view", {{"scene", "MainMenuScene"}});
    AnalyticsManager::Instance().FlushEvents();
    EXPECT_EQ(analytics.queuedCount(), 0u);
    const std::vector<std::string> lines = engine::Analytics::ReadLog(file);
    ASSERT_EQ(lines.size(), 1u);
    // Only the fields of interest are searched for, so the line may carry others in any order.
    EXPECT_NE(lines[0].find(R"("event":"screen_view")"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(R"("scene":"MainMenuScene")"), std::string::npos) << lines[0];
}

} // namespace
} // namespace game
