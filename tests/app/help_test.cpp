// --help and the man page name every option the command line takes and every prefs command; --version
// prints the program's version. The options are read from the parser's own source, so an option added
// there without a line in the help or the man page fails here.

#include "program.hpp"

#include "engine/core/content.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace {

std::set<std::string> OptionsTheParserTakes() {
    const std::string source =
        engine::Content::ReadFile(SEASONS_SOURCE_DIR "/src/app/options.cpp").value_or("");
    std::set<std::string> names;
    const std::regex option(R"re(arg == "(-[-a-z]+)")re");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), option); it != std::sregex_iterator();
         ++it) {
        names.insert((*it)[1]);
    }
    return names;
}

// The man page's source escapes its dashes: "\-\-data\-dir".
std::string Unescaped(std::string roff) {
    std::string plain;
    for (std::size_t i = 0; i < roff.size(); ++i) {
        if (roff[i] == '\\' && i + 1 < roff.size() && roff[i + 1] == '-') {
            continue;
        }
        plain += roff[i];
    }
    return plain;
}

TEST(HelpTest, HelpAndTheManPageNameEveryOptionAndCommand) {
    const std::set<std::string> options = OptionsTheParserTakes();
    ASSERT_GE(options.size(), 14u); // the parser's source was read
    const auto help = test::RunProgram({"--help"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    EXPECT_EQ(help.err, "");
    const std::string man =
        Unescaped(engine::Content::ReadFile(SEASONS_SOURCE_DIR "/dist/seasons-run.6.in").value_or(""));
    ASSERT_FALSE(man.empty());
    for (const std::string& name : options) {
        // Named as an option, not as part of a longer one: "--input" is not "--input-file".
        const std::regex named("(^|[ ,])" + name + "([ ,\n]|$)");
        EXPECT_TRUE(std::regex_search(help.out, named)) << name << " is not in --help:\n" << help.out;
        EXPECT_TRUE(std::regex_search(man, named)) << name << " is not in the man page";
    }
    for (const std::string command : {"prefs list", "prefs get KEY", "prefs set KEY VALUE", "prefs reset"}) {
        EXPECT_NE(help.out.find("  " + command), std::string::npos) << command;
        // The man page sets the arguments in italics, apart from the command's words.
        const std::string words = command.substr(0, command.find(' ', 6));
        EXPECT_NE(man.find(words), std::string::npos) << command;
    }
    // -h is the same page, and neither starts a game.
    EXPECT_EQ(test::RunProgram({"-h"}).out, help.out);
}

TEST(HelpTest, VersionPrintsTheVersionAndNothingElse) {
    const auto r = test::RunProgram({"--version"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "seasons-run " SEASONS_VERSION "\n");
    // Help and version end the command line: a game option after them is not started.
    const auto later = test::RunProgram({"--version", "--scene", "Nowhere"});
    EXPECT_EQ(later.exitCode, 0);
    EXPECT_EQ(later.out, r.out);
}

} // namespace
