/*
 * Checks an event log that queues events in memory and appends them to a file as one JSON object
 * per line. LogEvent only queues; Flush writes the queue out and empties it, or returns false and
 * keeps it. Open has to come before a Flush can succeed, and ReadLog reads the whole lines back.
 * The tests work on a real file in a scratch folder, partly through raw reads and writes, to cover
 * torn lines and failed writes.
 */
#include "engine/analytics/analytics.hpp"

#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include "scratch.hpp"

#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearRecent();
        file = test::ScratchDir() / "events.jsonl";
        // The log is appended to, so lines left by an earlier test would upset the line counts.
        std::filesystem::remove(file);
    }
    static void WriteRaw(const std::filesystem::path& path, const std::string& text) {
        // Binary mode keeps "\n" as a single byte on Windows too, so the text can be compared byte
        // for byte.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string ReadRaw(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path file;
    Analytics analytics;
};

TEST_F(AnalyticsTest, FlushesAppendOneLinePerEventInTheOrderTheyWereLogged) {
    ASSERT_TRUE(analytics.Open(file));
    analytics.LogEvent("session_start");
    analytics.LogEvent("screen_view", {{"scene", "Splash \"one\"\n"}});
    ASSERT_TRUE(analytics.Flush());
    analytics.LogEvent("screen_view", {{"scene", "MainMenuScene"}});
    ASSERT_TRUE(analytics.Flush());

    const std::vector<std::string> lines = Analytics::ReadLog(file);
    ASSERT_EQ(lines.size(), 3u);
    // The comparison stops before the time value, which differs from run to run.
    EXPECT_EQ(lines[0].rfind(R"({"event":"session_start","time":)", 0), 0u) << lines[0];
    // Quotes and newlines inside a value are escaped: one event stays one line.
    EXPECT_NE(lines[1].find(R"("params":{"scene":"Splash \"one\"\n"})"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("MainMenuScene"), std::string::npos);
    EXPECT_EQ(analytics.queuedCount(), 0u);
}

// A kill in the middle of a flush leaves a partial last line; the next run drops it before appending,
// so every line that is read back is a whole event and none is glued to the torn one.
TEST_F(AnalyticsTest, ATornLastLineIsCutOffBeforeTheNextAppend) {
    const std::string whole = "{\"event\":\"session_start\",\"time\":1}\n";
    WriteRaw(file, whole + "{\"event\":\"scr");
    // ReadLog skips the torn tail even before Open has repaired the file, and returns lines
    // without their newline, hence the size() - 1.
    EXPECT_EQ(Analytics::ReadLog(file), std::vector<std::string>{whole.substr(0, whole.size() - 1)});

    ASSERT_TRUE(analytics.Open(file));
    analytics.LogEvent("screen_view");
    ASSERT_TRUE(analytics.Flush());

    const std::string text = ReadRaw(file);
    ASSERT_EQ(text.rfind(whole, 0), 0u) << "the earlier whole line was changed";
    const std::string appended = text.substr(whole.size());
    EXPECT_EQ(appended.rfind("{\"event\":\"screen_view\"", 0), 0u) << appended;
    EXPECT_EQ(appended.back(), '\n');
    EXPECT_EQ(Analytics::ReadLog(file).size(), 2u);
}

TEST_F(AnalyticsTest, EventsThatCannotBeWrittenStayQueuedForTheNextFlush) {
    const std::filesystem::path folder = test::ScratchDir() / "not-yet";
    std::filesystem::remove_all(folder);
    // Open succeeds although the folder is missing; the problem shows only at Flush, which logs
    // the path and does not create the folder.
    ASSERT_TRUE(analytics.Open(folder / "events.jsonl"));
    analytics.LogEvent("session_start");
    EXPECT_FALSE(analytics.Flush());
    EXPECT_EQ(analytics.queuedCount(), 1u);
    ASSERT_FALSE(Log::Recent().empty());
    EXPECT_NE(Log::Recent().back().text.find((folder / "events.jsonl").string()), std::string::npos);

    std::filesystem::create_directories(folder);
    EXPECT_TRUE(analytics.Flush());
    EXPECT_EQ(Analytics::ReadLog(folder / "events.jsonl").size(), 1u);
}

TEST_F(AnalyticsTest, BeforeOpenEventsOnlyQueueUp) {
    analytics.LogEvent("session_start");
    EXPECT_FALSE(analytics.Flush());
    EXPECT_EQ(analytics.queuedCount(), 1u);
}

} // namespace
} // namespace engine
