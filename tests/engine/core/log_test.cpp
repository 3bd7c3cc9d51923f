// The run's log file in the data folder: it holds the last run, with the run before beside it, and a path
// that names no regular file is left alone.

#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include "scratch.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Points Log at files in a scratch folder, writes a few lines and checks both the bytes on disk
// and the lines Log remembers. The fixture empties the folder before each test and detaches the
// log file afterwards, because Log is shared by the whole process.
std::string ReadRaw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearRecent();
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { Log::SetFile({}); }
    const fs::path folder = test::ScratchDir() / "data";
};

TEST_F(LogTest, TheLogHoldsTheLastRunAndTheOneBeforeIsKeptBesideIt) {
    const fs::path file = folder / "log.txt";
    // Each SetFile starts a new run: at run 3 the log of run 2 becomes log.old.txt and replaces
    // that of run 1.
    for (const char* run : {"run 1", "run 2", "run 3"}) {
        Log::SetFile(file);
        Log::Info(run);
        Log::Error(std::string(run) + " failed");
    }
    Log::SetFile({});
    EXPECT_EQ(ReadRaw(file), "run 3\nerror: run 3 failed\n");
    EXPECT_EQ(ReadRaw(folder / "log.old.txt"), "run 2\nerror: run 2 failed\n");
    // Exactly two entries, so run 1 does not survive under a third name.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(LogTest, ALogPathThatIsNoRegularFileIsLeftAloneSayingSoOnce) {
    const fs::path directory = folder / "folder.txt";
    const fs::path pipe = folder / "pipe.txt";
    const fs::path device = folder / "null.txt";
    fs::create_directories(directory);
    // Opening a pipe for writing blocks until a reader comes, so a SetFile that opened it would
    // hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink("/dev/null", device);
    struct Case {
        fs::path path;
        std::string kind;
    };
    for (const Case& c : {Case{directory, "a folder"}, Case{pipe, "a pipe"}, Case{device, "a device"}}) {
        SCOPED_TRACE(c.path.string());
        Log::ClearRecent();
        Log::SetFile(c.path);
        Log::Info("a line for no file");
        const auto lines = Log::Recent();
        // The refusal and the Info line itself: writing without a file adds no second complaint.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, "Log file " + c.path.string() + " is " + c.kind +
                                     ", not a regular file; this run keeps no log file");
    }
    EXPECT_TRUE(fs::is_directory(directory));
    EXPECT_TRUE(fs::is_fifo(pipe));
    // is_symlink looks at the link and not its target, so this fails if the link was renamed or
    // replaced by a file.
    EXPECT_TRUE(fs::is_symlink(device));
    EXPECT_FALSE(fs::exists(folder / "folder.old.txt"));
    EXPECT_FALSE(fs::exists(folder / "pipe.old.txt"));
}

} // namespace
} // namespace engine
