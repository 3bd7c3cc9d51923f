// Game-controller mapping files (gamecontrollerdb.txt in the content folder): the mappings for this system
// are added, those for others are passed over, and a line that is no mapping is named, file and line, in
// one error line however many such lines there are.

#include "engine/core/log.hpp"
#include "engine/input/game_pads.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "scratch.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace engine {
namespace {

// Hands mapping lines to GamePads as text and as files, then checks the returned count, the error
// line in Log and what SDL itself now holds. The fixture starts SDL before each test, since the
// mappings end up in SDL's own table. Log's remembered lines add up, so they are cleared before
// each input whose messages are counted. The expected counts hold on Linux, the platform named in
// kGood.
constexpr const char* kGood = "03000000de2800000112000001000000,Test Pad One,a:b0,b:b1,platform:Linux,";
constexpr const char* kGoodGuid = "03000000de2800000112000001000000";
constexpr const char* kOtherSystem = "03000000de2800000212000001000000,Test Pad Two,a:b0,platform:Windows,";
// Differs from kGoodGuid in one digit, so a lookup tells which of the two mappings was added.
constexpr const char* kOtherGuid = "03000000de2800000212000001000000";

class GamePadMappingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        Log::SetEcho(false);
        Log::ClearRecent();
    }
    void TearDown() override { SDL_Quit(); }

    // Returns SDL's mapping for the GUID, or an empty string if there is none. SDL allocates the
    // text and the caller must free it, hence the copy before SDL_free.
    static std::string MappingOf(const char* guid) {
        char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
        const std::string text = mapping != nullptr ? mapping : "";
        SDL_free(mapping);
        return text;
    }
};

TEST_F(GamePadMappingsTest, LinesThatAreNoMappingAreNamedByTheFirstOfThem) {
    struct Case {
        std::string name;
        std::string text;
        int added;
        std::string error; // empty: no error line
    };
    const std::vector<Case> cases = {
        {"garbage", "garbage line\n\x01\x02\x03 more garbage,,,\n", 0,
         "pads.txt:1: not a game controller mapping (it names no platform); 1 more line was skipped"},
        {"a good file", "# my pads\n\n   \n" + std::string(kGood) + "\r\n" + kOtherSystem + "\n", 1, ""},
        {"one bad line among good ones",
         std::string(kGood) + "\n# a comment\n" + kOtherSystem + "\nTest Pad,a:b0,platform:Linux\n" + kGood,
         2, "pads.txt:4: not a game controller mapping (its platform is not followed by a comma)"},
        {"three bad lines", "a\nb\n\nc\n", 0,
         "pads.txt:1: not a game controller mapping (it names no platform); 2 more lines were skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearRecent();
        EXPECT_EQ(GamePads::AddMappingText(c.text, "pads.txt"), c.added);
        const auto lines = Log::Recent();
        // Must be fatal, because lines[0] is read next.
        ASSERT_EQ(lines.size(), c.error.empty() ? 0u : 1u);
        if (!c.error.empty()) {
            EXPECT_EQ(lines[0].level, Log::Level::Error);
            EXPECT_EQ(lines[0].text, c.error);
        }
    }
    EXPECT_NE(MappingOf(kGoodGuid).find("Test Pad One"), std::string::npos) << MappingOf(kGoodGuid);
    EXPECT_EQ(MappingOf(kOtherGuid), "") << "another system's mapping is not added";
}

// A line SDL itself cannot read is named with SDL's reason.
TEST_F(GamePadMappingsTest, ALineForThisSystemThatSdlRefusesIsNamedWithItsReason) {
    // The second line names this platform and has its comma, so it gets as far as SDL, which
    // refuses it.
    EXPECT_EQ(GamePads::AddMappingText(std::string(kGood) + "\nplatform:Linux,\n", "db.txt"), 1);
    ASSERT_EQ(Log::Recent().size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(Log::Recent()[0].text.rfind("db.txt:2: not a game controller mapping (", 0), 0u)
        << Log::Recent()[0].text;
    // Longer than the same line with empty brackets, so some reason is given, without tying the
    // test to SDL's wording.
    EXPECT_GT(Log::Recent()[0].text.size(), std::string("db.txt:2: not a game controller mapping ()").size());
}

TEST_F(GamePadMappingsTest, AMappingFileThatIsNoRegularFileIsNotRead) {
    const std::filesystem::path folder = test::ScratchDir();
    const std::filesystem::path pipe = folder / "pipe.txt";
    // mkfifo fails if the name already exists, as it would after an earlier run.
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::filesystem::path path;
        std::string problem;
    };
    for (const Case& c :
         {Case{pipe, "it is a pipe, not a regular file"}, Case{folder, "it is a folder, not a regular file"},
          Case{"/dev/zero", "it is a device, not a regular file"}}) {
        SCOPED_TRACE(c.path.string());
        Log::ClearRecent();
        // -1 means the file was not read, as opposed to 0 for text that was read but gave no
        // mapping.
        EXPECT_EQ(GamePads::AddMappings(c.path), -1);
        ASSERT_EQ(Log::Recent().size(), 1u);
        EXPECT_EQ(Log::Recent()[0].text,
                  c.path.string() + ": game controller mappings cannot be read: " + c.problem);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // AddMappings reads it.
    std::ofstream(folder / "db.txt") << kGood << "\nnot a mapping\n";
    Log::ClearRecent();
    EXPECT_EQ(GamePads::AddMappings(folder / "db.txt"), 1);
    ASSERT_EQ(Log::Recent().size(), 1u);
    EXPECT_EQ(Log::Recent()[0].text,
              (folder / "db.txt").string() + ":2: not a game controller mapping (it names no platform)");
}

} // namespace
} // namespace engine
