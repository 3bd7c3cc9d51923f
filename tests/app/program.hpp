#pragma once
// Runs the built seasons-run program for command-line tests.

#include <filesystem>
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

// A fresh, empty folder for one test.
std::filesystem::path FreshDir(const std::string& name);

} // namespace test
