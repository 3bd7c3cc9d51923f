/*
 * Ties a temporary folder to the lifetime of an object, and narrows a run made by test::RunProgram
 * to its exit code and standard output, dropping the error output.
 */
#include "program_support.hpp"

#include "program.hpp"

#include <cstdlib>
#include <stdexcept>

namespace app_test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "seasons-run-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so the string must be writable and afterwards holds
    // the real folder name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

ProgramResult RunProgram(const std::vector<std::string>& arguments) {
    const test::ProgramResult run = test::RunProgram(arguments);
    return {run.exitCode, run.out};
}

std::filesystem::path ContentDir() {
    return std::filesystem::path(SEASONS_SOURCE_DIR) / "content";
}

} // namespace app_test
