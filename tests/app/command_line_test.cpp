// The program's command line: a timed headless run with a report, the prefs commands, usage errors that
// write nothing, and a report or screenshot that cannot be written failing the run.

#include "program.hpp"

#include "engine/core/content.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using test::RunProgram;

TEST(CommandLineTest, HeadlessRunReportsItsFrames) {
    // The report sits beside the data folder rather than in it, so both go when the one parent
    // folder is removed at the end.
    const fs::path dir = test::FreshDir("report");
    const fs::path report = dir / "r.json";
    // The step is 1/60 s rounded up, and that decides the count checked below: 119 steps come to
    // about 1.983 s, and 120 to 2.000004 s, the first total to reach the 2 s asked for.
    const auto r = RunProgram({"--headless", "--fixed-dt", "0.0166667", "--quit-after", "2", "--report",
                               report.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A report that was not written reads as an empty string, so the searches below fail as
    // ordinary expectations.
    const std::string json = engine::Content::ReadFile(report).value_or("");
    EXPECT_NE(json.find("\"frames\":120"), std::string::npos) << json;
    EXPECT_NE(json.find("\"buildIndex\":0"), std::string::npos) << json;
    fs::remove_all(dir);
}

TEST(CommandLineTest, PrefsSetThenGet) {
    const fs::path dir = test::FreshDir("prefs");
    // The commands here have only the data folder in common, so a value set by one call can reach
    // the next only by being saved there.
    ASSERT_EQ(RunProgram({"prefs", "set", "level_11_unlocked", "1", "--data-dir", dir.string()}).exitCode, 0);
    const auto got = RunProgram({"prefs", "get", "level_11_unlocked", "--data-dir", dir.string()});
    EXPECT_EQ(got.exitCode, 0);
    EXPECT_EQ(got.out, "1\n");
    // A key that was never set reads as 0, printed like a stored value.
    EXPECT_EQ(RunProgram({"prefs", "get", "absent", "--data-dir", dir.string()}).out, "0\n");
    ASSERT_EQ(RunProgram({"prefs", "reset", "--data-dir", dir.string()}).exitCode, 0);
    // After the reset the list prints nothing at all, not even an empty line, so the key set above
    // is gone.
    EXPECT_EQ(RunProgram({"prefs", "list", "--data-dir", dir.string()}).out, "");
    fs::remove_all(dir);
}

TEST(CommandLineTest, ReportOrScreenshotThatCannotBeWrittenExitsOne) {
    const fs::path dir = test::FreshDir("unwritable");
    // The folder "missing" is never created, so a file under it cannot be opened for writing.
    const fs::path missing = dir / "missing" / "out";
    struct Case {
        std::string option;
        fs::path file;
    };
    const Case cases[] = {
        {"--report", fs::path(missing.string() + ".json")},
        {"--screenshot", fs::path(missing.string() + ".png")},
    };
    for (const Case& c : cases) {
        const auto r = RunProgram({"--headless", "--quit-after", "0.1", c.option, c.file.string(),
                                   "--data-dir", (dir / "data").string()});
        // A failed write exits with 1, which keeps it apart from the 2 of a usage error: the
        // command line was good and the output was not.
        EXPECT_EQ(r.exitCode, 1) << c.option << ": " << r.err;
        EXPECT_NE(r.err.find("error: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.file.string()), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(c.file)) << c.option;
    }
    // The report's line says why.
    const auto r = RunProgram({"--headless", "--quit-after", "0.1", "--report", (missing.string() + ".json"),
                               "--data-dir", (dir / "data").string()});
    EXPECT_NE(r.err.find("error: Report " + missing.string() +
                         ".json could not be written: No such file or "
                         "directory"),
              std::string::npos)
        << r.err;
    // Here the path exists but is the test's own folder, so the system's reason differs from the
    // missing parent's above. The message has to carry the actual cause, not one fixed text.
    const auto folder = RunProgram({"--headless", "--quit-after", "0.1", "--report", dir.string(),
                                    "--data-dir", (dir / "data").string()});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(folder.err.find("error: Report " + dir.string() + " could not be written: Is a directory"),
              std::string::npos)
        << folder.err;
    fs::remove_all(dir);
}

// A value that is a negative number is a value, not an option.
TEST(CommandLineTest, PrefsSetTakesANegativeValue) {
    const fs::path dir = test::FreshDir("negative");
    const auto set = RunProgram({"prefs", "set", "sound", "-1", "--data-dir", dir.string()});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(RunProgram({"prefs", "get", "sound", "--data-dir", dir.string()}).out, "-1\n");
    // The lowest 32-bit integer, whose positive counterpart does not fit in 32 bits. This call
    // also puts --data-dir before the command's words, so the option is taken on either side of
    // them.
    EXPECT_EQ(
        RunProgram({"--data-dir", dir.string(), "prefs", "set", "level_11_stars", "-2147483648"}).exitCode,
        0);
    EXPECT_EQ(RunProgram({"prefs", "get", "level_11_stars", "--data-dir", dir.string()}).out,
              "-2147483648\n");
    // An option-like word that is no number stays an unknown option.
    const auto bad = RunProgram({"prefs", "set", "sound", "-x", "--data-dir", dir.string()});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("unknown option -x"), std::string::npos) << bad.err;
    fs::remove_all(dir);
}

// The table the run loaded is in the report's log: from --language, in any case or as a code, or from
// the locale.
TEST(CommandLineTest, TheLanguageGivenOrFromTheLocaleIsTheTableTheReportShows) {
    const fs::path dir = test::FreshDir("language");
    const fs::path report = dir / "r.json";
    // Empties the variables that come before LANG in choosing the message language, so the
    // machine's own settings cannot decide a case. The trailing space lets a LANG setting be
    // appended directly.
    const std::string clean = "LANGUAGE= LC_ALL= LC_MESSAGES= ";
    struct Case {
        std::vector<std::string> options;
        std::string environment;
        std::vector<std::string> logged;
    };
    // The quotes at both ends belong to the JSON string, so the match covers the whole log entry
    // and not just a part of it.
    const std::string unknown =
        "\"The language 'Klingon' is not known (give an English name such as Turkish, "
        "or a code such as tr): the system language is taken as unknown\"";
    // Where --language names a known table, the locale points to the other one, so a pass shows
    // that the option wins. German has no table expected and ends in English. Klingon under a
    // Turkish locale also ends in English: an unknown name does not fall back to the locale.
    const Case cases[] = {
        {{"--language", "tr"}, clean + "LANG=en_US.UTF-8", {"\"Language: Turkish\""}},
        {{"--language", "TURKISH"}, clean + "LANG=en_US.UTF-8", {"\"Language: Turkish\""}},
        {{"--language", "english"}, clean + "LANG=tr_TR.UTF-8", {"\"Language: English\""}},
        {{}, "LANGUAGE=tr:en LC_ALL= LC_MESSAGES= LANG=C.UTF-8", {"\"Language: Turkish\""}},
        {{}, clean + "LANG=tr_TR.UTF-8", {"\"Language: Turkish\""}},
        {{}, clean + "LANG=de_DE.UTF-8", {"\"Language: English\""}},
        {{"--language", "Klingon"}, clean + "LANG=tr_TR.UTF-8", {unknown, "\"Language: English\""}},
    };
    for (const Case& c : cases) {
        // The options are either empty or a pair, so index 1 is the language and is read only when
        // the pair is there.
        SCOPED_TRACE(c.environment + (c.options.empty() ? "" : " --language " + c.options[1]));
        std::vector<std::string> args = {
            "--headless", "--quit-after",         "0.1", "--report", report.string(),
            "--data-dir", (dir / "data").string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = RunProgram(args, c.environment);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string json = engine::Content::ReadFile(report).value_or("");
        for (const std::string& line : c.logged) {
            EXPECT_NE(json.find(line), std::string::npos) << line << " in " << json;
        }
        // The first and last match are the same place only if the text occurs once. Both would
        // also be equal with no match, but the loop above has already required one.
        EXPECT_EQ(json.find("Language: "), json.rfind("Language: ")) << "one table is loaded: " << json;
    }
    fs::remove_all(dir);
}

// A level whose file none of the content folders holds is said, naming the file and the folders.
TEST(CommandLineTest, AMissingLevelFileIsAnErrorNamingIt) {
    const fs::path dir = test::FreshDir("missing-level");
    const fs::path content = dir / "content";
    fs::create_directories(content);
    // The language table is supplied so that the level's file is what this content folder lacks.
    fs::copy_file(fs::path(SEASONS_SOURCE_DIR) / "content" / "language.xml", content / "language.xml");
    const auto r = RunProgram({"--headless", "--quit-after", "0.5", "--scene", "Level11", "--content-dir",
                               content.string(), "--data-dir", (dir / "data").string()});
    // The expected text stops after the first folder, without a closing bracket, so other folders
    // may follow it in the list.
    EXPECT_NE(r.err.find("error: levels/Level11.tmx: the level file is missing from the content folders (" +
                         content.string()),
              std::string::npos)
        << r.err;
    fs::remove_all(dir);
}

TEST(CommandLineTest, UsageErrorsAreOneLineExitTwoAndWriteNothing) {
    const fs::path dir = test::FreshDir("usage");
    const fs::path data = dir / "data";
    // The script's second line, "1.0 jump", is the one refused, which is why its case expects
    // "bad.input:2". The stream is a temporary, closed at the end of its statement, so the text is
    // on disk before a run reads it.
    const fs::path script = dir / "bad.input";
    { std::ofstream(script) << "0.5 press\n1.0 jump\n"; }
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Each case's words are followed by the common options added in the loop, so the bare
    // --fixed-dt is followed by --headless and not by the end of the line.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--fixed-dt"}, "--fixed-dt"},
        {{"--quit-after", "soon"}, "soon"},
        {{"--input", script.string()}, "bad.input:2"},
        {{"--input", (dir / "missing.input").string()}, "missing.input"},
        {{"--scene", "Level99"}, "Level99"},
        {{"prefs", "set", "sound", "loud"}, "loud"},
        {{"prefs", "frobnicate"}, "frobnicate"},
        // A frame time a float clock cannot hold, none, or one the game would cap.
        {{"--fixed-dt", "1e-300"},
         "--fixed-dt needs a frame time from 0.0001 to 1/3 of a second, got '1e-300'"},
        {{"--fixed-dt", "0"}, "--fixed-dt needs a frame time from 0.0001 to 1/3 of a second, got '0'"},
        {{"--fixed-dt", "100"}, "--fixed-dt needs a frame time from 0.0001 to 1/3 of a second, got '100'"},
        // A device that reads without end, a folder.
        {{"--input", "/dev/zero"}, "/dev/zero: the input script is not a regular file"},
        {{"--input", dir.string()}, dir.string() + ": the input script is not a regular file"},
        {{"--scene", ""}, "option --scene needs a value, not an empty one"},
        {{"--report", ""}, "option --report needs a value, not an empty one"},
        {{"--input", ""}, "option --input needs a value, not an empty one"},
        // What was typed is quoted with its line breaks written out.
        {{"--bogus\nline"}, "unknown option --bogus\\nline"},
        {{"--quit-after", "1\n2"}, "option --quit-after needs a number of seconds, got '1\\n2'"},
        {{"prefs", "set", "sound", "\r\x01"}, "prefs set: '\\r\\x01' is not a 32-bit integer"},
    };
    for (const Case& c : cases) {
        // Were one let through, the run would end by itself (or, with no time passing, at the time limit).
        std::vector<std::string> args = c.args;
        // The option --data-dir comes last in this list because its value is pushed right after
        // the loop.
        for (const char* more : {"--headless", "--quit-after", "0.5", "--data-dir"}) {
            args.push_back(more);
        }
        args.push_back(data.string());
        const auto r = RunProgram(args, "", 20);
        EXPECT_EQ(r.exitCode, 2) << c.mentions;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        // One line break means one line of output. It also checks the quoting: "--bogus\nline"
        // echoed as typed would bring the count to 2.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // The test makes the parent folder but never this one, so if it exists, a run created it.
        // The cases share the path, so one that creates it makes the later ones fail here too.
        EXPECT_FALSE(fs::exists(data)) << c.mentions;
    }
    fs::remove_all(dir);
}

} // namespace
