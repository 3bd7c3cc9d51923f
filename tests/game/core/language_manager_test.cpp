/*
 * Tests how LanguageManager picks a language, loads its table from the content folder and looks up
 * texts. Constructing one reads the device language and the table at once, so each test sets the
 * language override and the content root first. Results are checked twice over: by the text that
 * GetString returns and by the log lines written meanwhile, which TakeLog collects and clears.
 * Failures do not throw; they show as empty texts together with a log line.
 */
#include "game/core/language_manager.hpp"

#include "engine/core/content.hpp"
#include "engine/core/device.hpp"
#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace game {
namespace {

// Gives each test the English device language and the "two_languages" table; a test that needs
// something else changes it before it constructs its LanguageManager.
class LanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Device::SetLanguageOverride("English");
        // The log is shared by the whole process, so lines from earlier tests have to go before
        // the first TakeLog.
        engine::Log::ClearRecent();
        UseTable("two_languages");
    }
    void TearDown() override {
        engine::Device::SetLanguageOverride("");
        engine::Content::SetRoots({});
    }

    // The content folder holding the language table of tests/fixtures/language/<name>.
    static std::filesystem::path TableFolder(const std::string& name) {
        return std::filesystem::path(SEASONS_FIXTURES_DIR) / "language" / name;
    }
    // Builds the path as the error messages print it, so expected lines hold on any checkout
    // folder.
    static std::string TableFile(const std::string& name) {
        return (TableFolder(name) / "language.xml").string();
    }
    // Has to be called before the LanguageManager is constructed, as the constructor already loads
    // the table.
    static void UseTable(const std::string& name) { engine::Content::SetRoots({TableFolder(name)}); }

    // The log lines written since the last call, errors marked.
    static std::vector<std::string> TakeLog() {
        // The lines are copied before the log is cleared. Any level other than Error is marked
        // "info: ".
        std::vector<std::string> lines;
        for (const engine::Log::Line& line : engine::Log::Recent()) {
            lines.push_back((line.level == engine::Log::Level::Error ? "error: " : "info: ") + line.text);
        }
        engine::Log::ClearRecent();
        return lines;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(LanguageManagerTest, OnlyATurkishDeviceGetsTheTurkishTextsAndTheLogSaysWhichTable) {
    struct Case {
        const char* language; // as --language gives it
        const char* back;
        Lines log;
    };
    const std::string unknown = "info: The language 'Klingon' is not known (give an English name such as "
                                "Turkish, or a code such as tr): the system language is taken as unknown";
    // The override is accepted in any letter case, as a language code or as a full locale. Every
    // language here other than Turkish ends up with the English table, and the log names the table
    // chosen, not the device's language: German logs "English".
    for (const Case& c : {
             Case{"Turkish", "Geri", {"info: Language: Turkish"}},
             Case{"turkish", "Geri", {"info: Language: Turkish"}},
             Case{"TURKISH", "Geri", {"info: Language: Turkish"}},
             Case{"tr", "Geri", {"info: Language: Turkish"}},
             Case{"tr_TR.UTF-8", "Geri", {"info: Language: Turkish"}},
             Case{"English", "Back", {"info: Language: English"}},
             Case{"German", "Back", {"info: Language: English"}},
             // A language the platform cannot name.
             Case{"Klingon", "Back", {unknown, "info: Language: English"}},
         }) {
        SCOPED_TRACE(c.language);
        engine::Device::SetLanguageOverride(c.language);
        const LanguageManager table;
        // A successful lookup logs nothing, so the lines compared next come from choosing and
        // loading the language.
        EXPECT_EQ(table.GetString("back"), c.back);
        EXPECT_EQ(TakeLog(), c.log);
    }
}

// The device's locale reaches the table: LANGUAGE first, then LC_ALL, LC_MESSAGES and LANG.
TEST_F(LanguageManagerTest, TheLocaleOfTheEnvironmentChoosesTheTable) {
    engine::Device::SetLanguageOverride("");
    struct Case {
        const char* variable;
        const char* value;
        const char* back;
    };
    // LANGUAGE may hold a list separated by colons, of which "tr:en" puts Turkish first. A locale
    // that names no language, such as "C", gives the English table.
    for (const Case& c : {Case{"LANGUAGE", "tr:en", "Geri"}, Case{"LC_ALL", "tr_TR.UTF-8", "Geri"},
                          Case{"LC_MESSAGES", "tr_TR", "Geri"}, Case{"LANG", "tr_TR.UTF-8", "Geri"},
                          Case{"LANG", "de_DE.UTF-8", "Back"}, Case{"LANG", "C", "Back"}}) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        // All four are cleared on each pass, since a leftover would outrank the variable under
        // test: LANGUAGE=tr:en from the first case would still give "Geri" in the LANG=de_DE.UTF-8
        // case. This also shuts out the locale of the shell that runs the tests.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            ::unsetenv(name);
        }
        ::setenv(c.variable, c.value, 1);
        const LanguageManager table;
        EXPECT_EQ(table.GetString("back"), c.back);
    }
    // Keeps the last case's LANG=C from reaching later tests in this process.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        ::unsetenv(name);
    }
}

TEST_F(LanguageManagerTest, KeysMatchExactlyAndAMissingOneLogsAnErrorPerLookup) {
    struct Case {
        const char* key;
        const char* text;
        Lines log;
    };
    const LanguageManager table;
    // Drops the "Language: English" line of the construction, so that each case sees only the
    // lines of its own lookup.
    TakeLog();
    // Neither letter case nor a trailing space is forgiven. A failed lookup returns an empty text
    // and logs the key exactly as it was asked for.
    for (const Case& c : {
             Case{"back", "Back", {}},
             Case{"Back", "", {"error: The specified string does not exist: Back"}},
             // The loading screen of the tutorial asks for act 0.
             Case{"act0", "", {"error: The specified string does not exist: act0"}},
             Case{"act1 ", "", {"error: The specified string does not exist: act1 "}},
         }) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(table.GetString(c.key), c.text);
        EXPECT_EQ(TakeLog(), c.log);
    }
}

TEST_F(LanguageManagerTest, TheTextOfAStringLeavesOutNestedMarkup) {
    UseTable("nested_markup");
    const LanguageManager table;
    struct Case {
        const char* key;
        const char* text;
    };
    // Text inside nested elements is kept and joined with the text around it; only the tags go.
    // Escaped characters arrive decoded.
    for (const Case& c : {Case{"bold", "Tap and hold"}, Case{"deep", "Year-Round Trip"},
                          Case{"escaped", "Watch & <Continue>"}, Case{"empty", ""}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(table.GetString(c.key), c.text);
    }
    // No lookup error was logged, which tells the "empty" key, present with no text, from a
    // missing key that would also return an empty string.
    EXPECT_EQ(TakeLog(), Lines{"info: Language: English"});
}

TEST_F(LanguageManagerTest, AMissingLanguageLeavesEveryLabelEmptyAndTheGameGoesOn) {
    UseTable("english_only");
    engine::Device::SetLanguageOverride("Turkish");
    LanguageManager table;
    // A missing language is logged as information, not as an error, and there is no fallback to
    // the English table that this file does hold.
    EXPECT_EQ(TakeLog(), Lines{"info: The specified language does not exist: Turkish"});
    EXPECT_EQ(table.GetString("back"), "");
    EXPECT_EQ(TakeLog(), Lines{"error: The specified string does not exist: back"});

    // Each SetLanguage starts from an empty table.
    table.SetLanguage("English");
    EXPECT_EQ(table.GetString("back"), "Back");
    EXPECT_EQ(TakeLog(), Lines{"info: Language: English"});
    // Unlike the device override, SetLanguage matches the name exactly. The failed call also drops
    // the English texts loaded just before, so "back" is empty again.
    table.SetLanguage("english");
    EXPECT_EQ(table.GetString("back"), "");
    EXPECT_EQ(TakeLog(), (Lines{"info: The specified language does not exist: english",
                                "error: The specified string does not exist: back"}));
}

TEST_F(LanguageManagerTest, AMissingOrMalformedResourceLogsOneErrorAndLeavesTheTableEmpty) {
    struct Case {
        const char* fixture;
        std::string error;
    };
    // The number after the file name is the line at which parsing failed. Messages are compared
    // whole, so editing a fixture in a way that moves its faulty line breaks the case.
    for (const Case& c : {
             Case{"no_table",
                  "error: language.xml: the language table was not found in the content folders (" +
                      TableFolder("no_table").string() + ")"},
             Case{"malformed", "error: " + TableFile("malformed") +
                                   ":5: the language table is not well-formed XML: Start-end tags mismatch"},
             Case{"no_root_element",
                  "error: " + TableFile("no_root_element") +
                      ":3: the language table is not well-formed XML: No document element found"},
         }) {
        SCOPED_TRACE(c.fixture);
        UseTable(c.fixture);
        const LanguageManager table;
        // Exactly one line: when the table cannot be read, no second message about the missing
        // language follows.
        EXPECT_EQ(TakeLog(), Lines{c.error});
        EXPECT_EQ(table.GetString("back"), "");
        // Discards the error of the lookup above, which would otherwise be counted in the next
        // case.
        TakeLog();
    }
}

TEST_F(LanguageManagerTest, ATableWithNoLanguageIsAnErrorNamingTheFile) {
    UseTable("no_language");
    const LanguageManager table;
    // The file itself parses, so loading goes on to look for English and reports that as well,
    // after the error about the file.
    EXPECT_EQ(TakeLog(),
              (Lines{"error: " + TableFile("no_language") + ":2: the language table holds no language",
                     "info: The specified language does not exist: English"}));
    EXPECT_EQ(table.GetString("back"), "");
}

TEST_F(LanguageManagerTest, CommentsAndTextBetweenTheStringsAreSkipped) {
    UseTable("comments_among_strings");
    const LanguageManager table;
    EXPECT_EQ(table.GetString("paused"), "Paused");
    EXPECT_EQ(table.GetString("back"), "Back");
    // Skipped content leaves no trace in the log either.
    EXPECT_EQ(TakeLog(), Lines{"info: Language: English"});
}

TEST_F(LanguageManagerTest, TheFirstOfARepeatedKeyWinsWithAnErrorNamingFileAndKey) {
    UseTable("repeated_key");
    const LanguageManager table;
    // The error comes before the line that names the language: a repeated key is reported during
    // loading but does not stop it, and the other strings stay available.
    EXPECT_EQ(TakeLog(), (Lines{"error: " + TableFile("repeated_key") +
                                    ":6: the string \"back\" occurs again in English; the first one is kept",
                                "info: Language: English"}));
    EXPECT_EQ(table.GetString("back"), "Back");
    EXPECT_EQ(table.GetString("paused"), "Paused");
}

} // namespace
} // namespace game
