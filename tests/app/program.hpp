#pragma once
// Runs the built seasons-run program for command-line tests.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test {

struct ProgramResult {
    int exitCode = -1; // -signal when killed
    std::string out;
    std::string err;
};

// `environment` is prefixed to the command ("LANGUAGE=tr LANG=C"). A run longer than `timeoutSeconds`
// is stopped, with exit code 124.
ProgramResult RunProgram(const std::vector<std::string>& args, const std::string& environment = "",
                         int timeoutSeconds = 120);

// Runs the program like RunProgram, its error output joined to its output in `out`. As soon as a line of
// it holds `line`, `then` runs while the program goes on; it runs at most once, and not at all when no
// such line comes.
ProgramResult RunProgramUntil(const std::vector<std::string>& args, const std::string& line,
                              const std::function<void()>& then, int timeoutSeconds = 120);

// A fresh, empty folder for one test.
std::filesystem::path FreshDir(const std::string& name);

// A run whose report and saved data are kept in `dir`: "--report DIR/r.json --data-dir DIR/data" follow
// `args`. `report` is the report's text, empty when the run wrote none.
struct ReportedRun {
    ProgramResult program;
    std::string report;
};
ReportedRun RunWithReport(const std::filesystem::path& dir, std::vector<std::string> args,
                          const std::string& environment = "", int timeoutSeconds = 120);

// Writes `script` to DIR/input.txt, for --input; its path.
std::filesystem::path WriteInput(const std::filesystem::path& dir, const std::string& script);

// The report of a headless run at a fixed frame time of 1/60 s that follows the input script `input` and
// quits after `seconds`, with `more` options, its data in DIR/data; a run that does not end with exit
// code 0 fails the test.
std::string RunScript(const std::filesystem::path& dir, const std::string& input, double seconds,
                      const std::vector<std::string>& more = {}, const std::string& environment = "");

// An input script pressing `keys` one after another, 0.3 s apart from `from` seconds on.
std::string KeyScript(double from, const std::vector<std::string>& keys);

// Saves in DIR/data, with "prefs set", what the game keeps for a player who has completed the tutorial.
// The error output of the first command that failed, or empty.
std::string SaveTutorialDone(const std::filesystem::path& dir);

} // namespace test
