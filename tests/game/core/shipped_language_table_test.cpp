// The shipped language table holds every key the game looks up, translated, in both languages.

#include "game/core/language_manager.hpp"

#include "engine/core/content.hpp"
#include "engine/core/device.hpp"
#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game {
namespace {

constexpr const char* kKeys[] = {
    "run",  "yearroundtrip", "act1",     "act2",  "act3", "act4", "level", "gameover", "watchandcontinue",
    "back", "paused",        "continue", "tut0",  "tut1", "tut2", "tut3",  "tut4",     "tut5",
    "tut6", "tut7",          "tut8",     "retry",
};

TEST(ShippedLanguageTable, HoldsEveryKeyInEnglishAndInTurkish) {
    engine::Log::SetEcho(false);
    engine::Log::ClearRecent();
    engine::Content::SetRoots({std::filesystem::path(SEASONS_SOURCE_DIR) / "content"});
    engine::Device::SetLanguageOverride("English");
    // The language is read at construction, so this table stays English when the override changes
    // below.
    LanguageManager english;
    engine::Device::SetLanguageOverride("Turkish");
    LanguageManager turkish;
    engine::Device::SetLanguageOverride("");
    // Ends the test unless there are exactly two lines, which keeps the indexing below in range.
    ASSERT_EQ(engine::Log::Recent().size(), 2u);
    EXPECT_EQ(engine::Log::Recent()[0].text, "Language: English");
    EXPECT_EQ(engine::Log::Recent()[1].text, "Language: Turkish");
    // From here on the log holds only what the lookups write, so the final check catches any
    // failed one.
    engine::Log::ClearRecent();

    for (const char* key : kKeys) {
        SCOPED_TRACE(key);
        EXPECT_NE(english.GetString(key), "");
        EXPECT_NE(turkish.GetString(key), "");
        // Equal texts count as untranslated, so a word spelled the same in both languages would
        // fail here.
        EXPECT_NE(english.GetString(key), turkish.GetString(key)) << "not translated";
    }
    EXPECT_EQ(turkish.GetString("run"), "Koş");
    // No repeated key, no malformed markup, no missing language, no failed lookup.
    EXPECT_TRUE(engine::Log::Recent().empty());
    engine::Content::SetRoots({});
}

} // namespace
} // namespace game
