// Input scripts (--input FILE, the shipped level solutions): a script or one error line naming the file
// and the line, and a script's events in time order.

#include "fuzz_target.hpp"

#include "engine/input/input_script.hpp"

#include <algorithm>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto script = engine::InputScript::Parse(fuzz::Text(data, size), "run.input", error);
    if (!script) {
        fuzz::RequireErrorLine(error, "run.input:");
        return 0;
    }
    const auto& events = script->events;
    fuzz::Require(std::is_sorted(events.begin(), events.end(),
                                 [](const auto& a, const auto& b) { return a.time < b.time; }));
    fuzz::Require(std::all_of(events.begin(), events.end(),
                              [](const auto& e) { return std::isfinite(e.time) && e.time >= 0.0; }));
    return 0;
}
