#pragma once
// Where a byte offset lies in a text, for error lines about content files: "levels/a.xml:12: problem".

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The line (from 1) of a byte offset in a text; offsets outside the text count as its ends.
int LineOfOffset(std::string_view text, std::ptrdiff_t offset);

// "<source>:<line of offset>: <problem>".
std::string ErrorAt(std::string_view source, std::string_view text, std::ptrdiff_t offset,
                    std::string_view problem);

} // namespace engine
