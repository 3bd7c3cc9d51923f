#pragma once
// Where a byte offset lies in a text, for error lines about content files: "levels/a.xml:12: problem".

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The line (from 1) of a byte offset in a text; offsets outside the text count as its ends.
int LineOfOffset(std::string_view text, std::ptrdiff_t offset);

// "<source>:<line of offset>: <problem>", kept on one line (see OneLine): the problem may quote a value
// from the file.
std::string ErrorAt(std::string_view source, std::string_view text, std::ptrdiff_t offset,
                    std::string_view problem);

// `text` with its control characters written out ("\n", "\t", "\r", "\x01"), so that a message quoting a
// value from outside (a file's text, an argument) stays one line.
std::string OneLine(std::string_view text);

} // namespace engine
