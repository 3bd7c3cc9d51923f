// The command line: the input is the arguments, separated by NUL bytes. Options, or one error line.

#include "fuzz_target.hpp"

#include "app/options.hpp"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string_view rest = fuzz::Text(data, size);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        args.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    std::string error;
    const auto options = app::ParseOptions(args, error);
    if (!options) {
        fuzz::Require(!error.empty() && error.find('\n') == std::string::npos);
    }
    return 0;
}
