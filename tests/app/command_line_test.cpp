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
    const fs::path dir = test::FreshDir("report");
    const fs::path report = dir / "r.json";
    const auto r = RunProgram({"--headless", "--fixed-dt", "0.0166667", "--quit-after", "2", "--report",
                               report.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string json = engine::Content::ReadFile(report).value_or("");
    EXPECT_NE(json.find("\"frames\":120"), std::string::npos) << json;
    EXPECT_NE(json.find("\"buildIndex\":0"), std::string::npos) << json;
    fs::remove_all(dir);
}

TEST(CommandLineTest, PrefsSetThenGet) {
    const fs::path dir = test::FreshDir("prefs");
    ASSERT_EQ(RunProgram({"prefs", "set", "level_11_unlocked", "1", "--data-dir", dir.string()}).exitCode, 0);
    const auto got = RunProgram({"prefs", "get", "level_11_unlocked", "--data-dir", dir.string()});
    EXPECT_EQ(got.exitCode, 0);
    EXPECT_EQ(got.out, "1\n");
    EXPECT_EQ(RunProgram({"prefs", "get", "absent", "--data-dir", dir.string()}).out, "0\n");
    ASSERT_EQ(RunProgram({"prefs", "reset", "--data-dir", dir.string()}).exitCode, 0);
    EXPECT_EQ(RunProgram({"prefs", "list", "--data-dir", dir.string()}).out, "");
    fs::remove_all(dir);
}

TEST(CommandLineTest, ReportOrScreenshotThatCannotBeWrittenExitsOne) {
    const fs::path dir = test::FreshDir("unwritable");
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
        EXPECT_EQ(r.exitCode, 1) << c.option << ": " << r.err;
        EXPECT_NE(r.err.find("error: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.file.string()), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(c.file)) << c.option;
    }
    fs::remove_all(dir);
}

TEST(CommandLineTest, UsageErrorsAreOneLineExitTwoAndWriteNothing) {
    const fs::path dir = test::FreshDir("usage");
    const fs::path data = dir / "data";
    const fs::path script = dir / "bad.input";
    { std::ofstream(script) << "0.5 press\n1.0 jump\n"; }
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--fixed-dt"}, "--fixed-dt"},
        {{"--quit-after", "soon"}, "soon"},
        {{"--input", script.string()}, "bad.input:2"},
        {{"--input", (dir / "missing.input").string()}, "missing.input"},
        {{"--scene", "Level99"}, "Level99"},
        {{"prefs", "set", "sound", "loud"}, "loud"},
        {{"prefs", "frobnicate"}, "frobnicate"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--data-dir");
        args.push_back(data.string());
        const auto r = RunProgram(args);
        EXPECT_EQ(r.exitCode, 2) << c.mentions;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(data)) << c.mentions;
    }
    fs::remove_all(dir);
}

} // namespace
