// The program on files that are damaged, of the wrong kind or in the wrong place: it starts, plays and
// quits as usual, and says once what is wrong with which file.

#include "program.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

} // namespace
