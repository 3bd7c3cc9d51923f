#include "program_support.hpp"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>

namespace app_test {
namespace {

std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

} // namespace

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "seasons-run-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

ProgramResult RunProgram(const std::vector<std::string>& arguments) {
    std::string command = Quoted(SEASONS_RUN_PATH);
    std::string errors = "/dev/null";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        command += " " + Quoted(arguments[i]);
        if (arguments[i] == "--data-dir" && i + 1 < arguments.size()) {
            errors = (std::filesystem::path(arguments[i + 1]) / "stderr.txt").string();
        }
    }
    command += " 2>>" + Quoted(errors);

    ProgramResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::filesystem::path ContentDir() {
    return std::filesystem::path(SEASONS_SOURCE_DIR) / "content";
}

} // namespace app_test
