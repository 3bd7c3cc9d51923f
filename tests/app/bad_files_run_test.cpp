// The program on files that are damaged, of the wrong kind or in the wrong place: it starts, plays and
// quits as usual, and says once what is wrong with which file.

#include "program.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kContentDir = fs::path(SEASONS_SOURCE_DIR) / "content";

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// A copy of the shipped content that a test may damage.
fs::path CopyOfContent(const fs::path& dir) {
    const fs::path copy = dir / "content";
    fs::copy(kContentDir, copy, fs::copy_options::recursive);
    return copy;
}

// art/ui.png with one bit flipped in the length of its bKGD chunk, the second chunk: 6 bytes become
// 16,777,222, and the decoder used to read past the end of the file for good.
TEST(BadFilesRunTest, APictureWithAFlippedBitIsRefusedAndTheMenuStillOpens) {
    const fs::path dir = test::FreshDir("flipped-bit-picture");
    const fs::path content = CopyOfContent(dir);
    const fs::path ui = content / "art" / "ui.png";
    std::vector<char> bytes;
    {
        std::ifstream in(ui, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_EQ(std::string(bytes.begin() + 37, bytes.begin() + 41), "bKGD");
    bytes[33] ^= 0x01;
    std::ofstream(ui, std::ios::binary | std::ios::trunc).write(bytes.data(), std::ssize(bytes));

    // The main menu is drawn at 5.5 s: its buttons are made from ui.png.
    const fs::path shot = dir / "menu.png";
    const test::ProgramResult run = test::RunProgram({"--headless", "--content-dir", content.string(),
                                                      "--data-dir", (dir / "data").string(), "--quit-after",
                                                      "6", "--screenshot", shot.string() + "@5.5"},
                                                     "", 60);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(shot));
    EXPECT_EQ(Count(run.err, "error: Picture " + ui.string() +
                                 ": the bKGD chunk at byte 33 claims 16777222 "
                                 "bytes, past the end of the file (" +
                                 std::to_string(bytes.size()) + " bytes)\n"),
              1u)
        << run.err;
    fs::remove_all(dir);
}

// What stands in the data folder in place of the event log or the run's log: a pipe used to hold the game
// up before its first frame, a folder to abort every start, a link to /dev/zero to be read without end.
TEST(BadFilesRunTest, ALogOrEventLogThatIsNoRegularFileIsDoneWithoutSayingSoOnce) {
    struct Case {
        std::string file;
        std::string make; // "folder", "pipe" or "zero"
        std::string line;
    };
    const std::vector<Case> cases = {
        {"analytics.jsonl", "folder", "is a folder, not a regular file; the game goes on without it"},
        {"analytics.jsonl", "pipe", "is a pipe, not a regular file; the game goes on without it"},
        {"analytics.jsonl", "zero", "is a device, not a regular file; the game goes on without it"},
        {"log.txt", "folder", "is a folder, not a regular file; this run keeps no log file"},
        {"log.txt", "pipe", "is a pipe, not a regular file; this run keeps no log file"},
        {"log.txt", "zero", "is a device, not a regular file; this run keeps no log file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " as a " + c.make);
        const fs::path dir = test::FreshDir("data-file-" + c.make);
        const fs::path data = dir / "data";
        fs::create_directories(data);
        const fs::path file = data / c.file;
        if (c.make == "folder") {
            fs::create_directories(file);
        } else if (c.make == "pipe") {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else {
            fs::create_symlink("/dev/zero", file);
        }
        const test::ProgramResult run =
            test::RunProgram({"--headless", "--content-dir", kContentDir.string(), "--data-dir",
                              data.string(), "--scene", "Level11", "--quit-after", "3"},
                             "", 60);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::string what = c.file == "log.txt" ? "Log file " : "Analytics log ";
        EXPECT_EQ(Count(run.err, "error: " + what + file.string() + " " + c.line + "\n"), 1u) << run.err;
        EXPECT_EQ(Count(run.err, file.string()), 1u) << run.err;
        // The other file is kept as usual.
        EXPECT_TRUE(fs::is_regular_file(data / (c.file == "log.txt" ? "analytics.jsonl" : "log.txt")));
        fs::remove_all(dir);
    }
}

// A 2 GB event log: start-up used to read it whole (3.9 GB and 13 s). Now it is moved aside unread and the
// run's events begin a new log; the log of the run before is kept beside the run's own.
TEST(BadFilesRunTest, AHugeEventLogIsMovedAsideAndEachLogHoldsOneRun) {
    const fs::path dir = test::FreshDir("huge-event-log");
    const fs::path data = dir / "data";
    fs::create_directories(data);
    const fs::path events = data / "analytics.jsonl";
    std::ofstream(events).close();
    fs::resize_file(events, 2ull << 30);

    for (const char* language : {"Turkish", "English"}) {
        const test::ProgramResult run =
            test::RunProgram({"--headless", "--content-dir", kContentDir.string(), "--data-dir",
                              data.string(), "--language", language, "--quit-after", "1"},
                             "", 60);
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    EXPECT_EQ(fs::file_size(data / "analytics.old.jsonl"), 2ull << 30);
    EXPECT_LT(fs::file_size(events), 4096u);
    std::ifstream in(events);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(Count(text, R"("event":"session_start")"), 2u) << text;

    // log.txt holds the second run (English) only, log.old.txt the first.
    const auto read = [](const fs::path& path) {
        std::ifstream f(path);
        return std::string{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    };
    const std::string last = read(data / "log.txt");
    const std::string before = read(data / "log.old.txt");
    EXPECT_EQ(Count(last, "Language: English\n"), 1u) << last;
    EXPECT_EQ(Count(last, "Language: Turkish"), 0u) << last;
    EXPECT_EQ(Count(before, "Language: Turkish\n"), 1u) << before;
    EXPECT_EQ(
        Count(before, "is full (1 MiB): its events were moved to " + (data / "analytics.old.jsonl").string()),
        1u)
        << before;
    fs::remove_all(dir);
}

void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text;
    {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::trunc) << text;
}

// A content folder whose level names /etc/passwd as its tileset, or whose tileset names /dev/zero as its
// picture: both used to be opened. Now the level is refused naming the file and the line that names the
// path, and the game stays on its first scene.
TEST(BadFilesRunTest, ContentPathsLeadingOutOfTheContentFolderAreRefusedWithFileAndLine) {
    struct Case {
        std::string file;
        std::string from;
        std::string to;
        std::string error; // after "error: <content>/"
    };
    const std::vector<Case> cases = {
        {"levels/Level11.tmx", R"(source="../tilesets/spring.tsx")",
         R"(source="../../../../../../../../etc/passwd")",
         "levels/Level11.tmx:3: tileset file '../../../../../../../../etc/passwd' lies outside the content "
         "folders"},
        {"tilesets/spring.tsx", R"(source="../art/tiles_spring.png")", R"(source="/dev/zero")",
         "tilesets/spring.tsx:3: tileset 'spring': the picture '/dev/zero' lies outside the content folders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path dir = test::FreshDir("content-path");
        const fs::path content = CopyOfContent(dir);
        Replace(content / c.file, c.from, c.to);
        const test::ProgramResult run =
            test::RunProgram({"--headless", "--content-dir", content.string(), "--data-dir",
                              (dir / "data").string(), "--scene", "Level11", "--quit-after", "3"},
                             "", 60);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Count(run.err, "error: " + (content / c.error).string() + "\n"), 1u) << run.err;
        EXPECT_EQ(Count(run.err, "passwd:"), 0u) << run.err;
        fs::remove_all(dir);
    }
}

// gamecontrollerdb.txt in the content folder is read when a window opens; garbage in it used to be passed
// over without a word.
TEST(BadFilesRunTest, AGarbageControllerMappingFileIsNamedWithItsLine) {
    const fs::path dir = test::FreshDir("garbage-mappings");
    const fs::path content = CopyOfContent(dir);
    std::ofstream(content / "gamecontrollerdb.txt")
        << "# pads\n\ngarbage line\n\x01\x02\x03 more garbage,,,\n";
    const test::ProgramResult run = test::RunProgram(
        {"--content-dir", content.string(), "--data-dir", (dir / "data").string(), "--quit-after", "1"},
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", 60);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Count(run.err, "error: " + (content / "gamecontrollerdb.txt").string() +
                                 ":3: not a game controller mapping (it names no platform); 1 more line was "
                                 "skipped\n"),
              1u)
        << run.err;
    fs::remove_all(dir);
}

} // namespace
