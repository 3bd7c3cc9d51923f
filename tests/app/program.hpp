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

ProgramResult RunProgram(const std::vector<std::string>& args);

// A fresh, empty folder for one test.
std::filesystem::path FreshDir(const std::string& name);

} // namespace test
