#pragma once
// What every fuzz target shares. A target is one LLVMFuzzerTestOneInput: the way one kind of input from
// outside (a file the game reads, the command line) enters the game's own code. It is built twice from the
// same source: into the normal build with replay_main.cpp, which the tests run on the target's seed
// corpus and on inputs changed from it; and by tests/fuzz/run.sh with clang's libFuzzer for long runs.
//
// A target checks what must hold for every input (one error line naming the file, or a result that agrees
// with itself) and stops with a trap when it does not: libFuzzer and the tests count that as a crash.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// The input as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Stops the run as a crash when `holds` is false.
inline void Require(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

// A failure's message is one line that names where the problem is.
inline void RequireErrorLine(const std::string& error, std::string_view source) {
    Require(error.rfind(std::string(source), 0) == 0 && error.find('\n') == std::string::npos);
}

// A folder of this process's own for the files an input becomes, in memory where the system allows;
// made empty on first use.
const std::filesystem::path& Folder();
// Writes the input to `path`, replacing what was there.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
// The shipped content folder of the source tree.
std::filesystem::path ShippedContent();
// Keeps the log quiet: a fuzz run writes millions of error lines.
void QuietLog();
// A quiet log and the shipped content folder as the content folder, for targets that read sheets.
void UseShippedContent();
// What the engine keeps once read (sprite sheets by name, a missing one too, and the image store's picture
// paths) is dropped every few thousand calls, so that a long run's memory does not grow with every name
// it tries. Called once an input, before the input is read.
void ForgetContentNowAndThen();

} // namespace fuzz
