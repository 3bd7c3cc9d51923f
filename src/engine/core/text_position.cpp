/*
 * Turns byte offsets into line numbers for error lines: ErrorAt counts lines through LineOfOffset
 * and passes the joined message through OneLine, so that a quoted line break cannot split it.
 */
#include "engine/core/text_position.hpp"

#include <algorithm>

namespace engine {

int LineOfOffset(std::string_view text, std::ptrdiff_t offset) {
    const auto end = text.begin() + std::clamp<std::ptrdiff_t>(offset, 0, std::ssize(text));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

std::string ErrorAt(std::string_view source, std::string_view text, std::ptrdiff_t offset,
                    std::string_view problem) {
    return OneLine(std::string(source) + ":" + std::to_string(LineOfOffset(text, offset)) + ": " +
                   std::string(problem));
}

std::string OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            // High half first: 0x1b gives 1, then b.
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace engine
