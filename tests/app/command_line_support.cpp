/*
 * Runs the game as a separate process through the shell and hands its exit code, output and JSON
 * report back to the tests. A test first takes an emptied folder, may save preferences into its
 * data subfolder, and then starts runs that read that same subfolder. The scripted run builds on
 * the reported run, which builds on the plain one.
 */
#include "program.hpp"

#include "engine/core/content.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace test {

namespace fs = std::filesystem;

// The process id keeps test programs running side by side apart. Within one process, a second call
// with the same name empties the folder the first call returned; "io" is taken by RunProgram.
fs::path FreshDir(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("seasons-app-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

ProgramResult RunProgram(const std::vector<std::string>& args, const std::string& environment,
                         int timeoutSeconds) {
    const fs::path scratch = FreshDir("io");
    const fs::path outFile = scratch / "out.txt";
    const fs::path errFile = scratch / "err.txt";
    // The environment stays unquoted so that env sees several NAME=value words. On overrun,
    // timeout sends TERM, then KILL 5 s later.
    std::string command =
        "env " + environment + " timeout -k 5 " + std::to_string(timeoutSeconds) + " '" SEASONS_RUN_PATH "'";
    for (const std::string& a : args) {
        command += " '" + a + "'";
    }
    command += " >'" + outFile.string() + "' 2>'" + errFile.string() + "'";
    const int status = std::system(command.c_str());
    ProgramResult r;
    if (WIFEXITED(status)) {
        r.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // Negative, so death by signal 9 gives -9 and cannot be mistaken for an exit code, which
        // is 0 to 255.
        r.exitCode = -WTERMSIG(status);
    }
    r.out = engine::Content::ReadFile(outFile).value_or("");
    r.err = engine::Content::ReadFile(errFile).value_or("");
    fs::remove_all(scratch);
    return r;
}

ProgramResult RunProgramUntil(const std::vector<std::string>& args, const std::string& line,
                              const std::function<void()>& then, int timeoutSeconds) {
    std::string command = "timeout -k 5 " + std::to_string(timeoutSeconds) + " '" SEASONS_RUN_PATH "'";
    for (const std::string& a : args) {
        command += " '" + a + "'";
    }
    // Both streams arrive in one pipe, so the awaited text may come from either and all of it
    // lands in out.
    command += " 2>&1";
    ProgramResult r;
    FILE* output = ::popen(command.c_str(), "r");
    if (output == nullptr) {
        return r;
    }
    bool done = false;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, output) != nullptr) {
        r.out += buffer;
        // Runs the callback at the first match only. Reading then goes on to the end of the
        // output, so the program does not block on a full pipe.
        if (!done && std::string_view(buffer).find(line) != std::string_view::npos) {
            done = true;
            then();
        }
    }
    const int status = ::pclose(output);
    if (WIFEXITED(status)) {
        r.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        r.exitCode = -WTERMSIG(status);
    }
    return r;
}

ReportedRun RunWithReport(const fs::path& dir, std::vector<std::string> args, const std::string& environment,
                          int timeoutSeconds) {
    const fs::path report = dir / "r.json";
    args.insert(args.end(), {"--report", report.string(), "--data-dir", (dir / "data").string()});
    ReportedRun r{RunProgram(args, environment, timeoutSeconds), {}};
    r.report = engine::Content::ReadFile(report).value_or("");
    return r;
}

fs::path WriteInput(const fs::path& dir, const std::string& script) {
    const fs::path input = dir / "input.txt";
    std::ofstream(input) << script;
    return input;
}

std::string RunScript(const fs::path& dir, const std::string& input, double seconds,
                      const std::vector<std::string>& more, const std::string& environment) {
    std::vector<std::string> args{"--headless",
                                  "--fixed-dt",
                                  "0.0166667",
                                  "--quit-after",
                                  std::to_string(seconds),
                                  "--input",
                                  WriteInput(dir, input).string()};
    args.insert(args.end(), more.begin(), more.end());
    const ReportedRun r = RunWithReport(dir, args, environment);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; the
    // report is returned even after a failed run.
    EXPECT_EQ(r.program.exitCode, 0) << r.program.err;
    return r.report;
}

// Keys are 0.3 s apart: from 2.0, Escape and Up give "2.000000 key Escape" and "2.300000 key Up".
std::string KeyScript(double from, const std::vector<std::string>& keys) {
    std::string script;
    for (const std::string& key : keys) {
        script += std::to_string(from) + " key " + key + "\n";
        from += 0.3;
    }
    return script;
}

// Call it after FreshDir, which would wipe the saved values. It stops at the first failing key and
// returns the message; empty means success.
std::string SaveTutorialDone(const fs::path& dir) {
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"version", "2"}, {"ads", "1"}, {"sound", "1"}, {"level_11_unlocked", "1"}}) {
        const ProgramResult r =
            RunProgram({"prefs", "set", key, value, "--data-dir", (dir / "data").string()});
        if (r.exitCode != 0) {
            return "prefs set " + key + " " + value + ": " + r.err;
        }
    }
    return "";
}

} // namespace test
