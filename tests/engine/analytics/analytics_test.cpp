#include "engine/analytics/analytics.hpp"

#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include "scratch.hpp"

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace engine {
namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearRecent();
        file = test::ScratchDir() / "events.jsonl";
        std::filesystem::remove(file);
        std::filesystem::remove(test::ScratchDir() / "events.old.jsonl");
    }
    static void WriteRaw(const std::filesystem::path& path, const std::string& text) {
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

// A torn line longer than the blocks the end of the log is read in is still cut off at the last newline.
TEST_F(AnalyticsTest, ATornLineLongerThanAReadBlockIsCutOffWhole) {
    const std::string whole = "{\"event\":\"session_start\",\"time\":1}\n";
    WriteRaw(file, whole + whole + std::string(10000, 'x'));
    ASSERT_TRUE(analytics.Open(file));
    EXPECT_EQ(ReadRaw(file), whole + whole);
}

// Whatever stands at the log's path that is no regular file is left alone: a pipe would hold the game up
// before its first frame, a device would be read without end, a folder could not be read at all.
TEST_F(AnalyticsTest, ALogThatIsNoRegularFileIsLeftAloneAndTheEventsAreDroppedSayingSoOnce) {
    const std::filesystem::path folder = test::ScratchDir();
    const std::filesystem::path pipe = folder / "pipe.jsonl";
    const std::filesystem::path device = folder / "zero.jsonl";
    const std::filesystem::path directory = folder / "folder.jsonl";
    std::filesystem::remove(pipe);
    std::filesystem::remove(device);
    std::filesystem::create_directories(directory);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", device);
    struct Case {
        std::filesystem::path path;
        std::string kind;
    };
    for (const Case& c : {Case{pipe, "a pipe"}, Case{device, "a device"}, Case{directory, "a folder"}}) {
        SCOPED_TRACE(c.path.string());
        Log::ClearRecent();
        Analytics service;
        EXPECT_FALSE(service.Open(c.path));
        service.LogEvent("session_start");
        EXPECT_TRUE(service.Flush());
        service.LogEvent("screen_view");
        EXPECT_TRUE(service.Flush());
        EXPECT_EQ(service.queuedCount(), 0u);
        const auto lines = Log::Recent();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, "Analytics log " + c.path.string() + " is " + c.kind +
                                     ", not a regular file; the game goes on without it");
        EXPECT_TRUE(Analytics::ReadLog(c.path).empty());
    }
    EXPECT_TRUE(std::filesystem::is_directory(directory));
    EXPECT_TRUE(std::filesystem::is_empty(directory));
}

// A full log is moved aside without being read; the new events begin a new one.
TEST_F(AnalyticsTest, ALogOverTheLimitIsMovedAsideWhenItIsOpened) {
    const std::string old = std::string(Analytics::kMaxBytes, 'x') + "\n";
    WriteRaw(file, old);
    ASSERT_TRUE(analytics.Open(file));
    analytics.LogEvent("session_start");
    ASSERT_TRUE(analytics.Flush());

    EXPECT_EQ(ReadRaw(test::ScratchDir() / "events.old.jsonl"), old);
    ASSERT_EQ(Analytics::ReadLog(file).size(), 1u);
    EXPECT_EQ(Analytics::ReadLog(file)[0].rfind(R"({"event":"session_start")", 0), 0u);
    ASSERT_FALSE(Log::Recent().empty());
    EXPECT_EQ(Log::Recent()[0].text, "Analytics log " + file.string() +
                                         " is full (1 MiB): its events were moved to " +
                                         (test::ScratchDir() / "events.old.jsonl").string());
}

// A flush that would take the log past the limit moves it aside first: the log and its older copy never
// hold more than the limit each.
TEST_F(AnalyticsTest, AFlushThatWouldPassTheLimitBeginsANewLog) {
    const std::string line = "{\"event\":\"screen_view\",\"time\":1}\n";
    std::string nearlyFull;
    while (nearlyFull.size() + line.size() <= Analytics::kMaxBytes) {
        nearlyFull += line;
    }
    WriteRaw(file, nearlyFull);
    ASSERT_TRUE(analytics.Open(file));
    EXPECT_EQ(ReadRaw(file), nearlyFull) << "under the limit, the log is kept";
    analytics.LogEvent("screen_view");
    analytics.LogEvent("screen_view");
    ASSERT_TRUE(analytics.Flush());

    EXPECT_EQ(ReadRaw(test::ScratchDir() / "events.old.jsonl"), nearlyFull);
    EXPECT_EQ(Analytics::ReadLog(file).size(), 2u);
}

TEST_F(AnalyticsTest, BeforeOpenEventsOnlyQueueUp) {
    analytics.LogEvent("session_start");
    EXPECT_FALSE(analytics.Flush());
    EXPECT_EQ(analytics.queuedCount(), 1u);
}

} // namespace
} // namespace engine
