#pragma once
// Running the built seasons-run program from a test, each time on a fresh data folder.

#include <filesystem>
#include <string>
#include <vector>

namespace app_test {

// A new, empty folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct ProgramResult {
    int exitCode = -1;
    std::string output; // what it wrote to stdout
};

// Runs seasons-run with these arguments and waits for it (see program.hpp for its stderr too).
ProgramResult RunProgram(const std::vector<std::string>& arguments);

// The shipped content folder of the source tree.
std::filesystem::path ContentDir();

} // namespace app_test
