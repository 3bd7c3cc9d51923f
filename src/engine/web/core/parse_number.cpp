// The web build's floating-point reading: its C++ library has no floating-point std::from_chars, so the
// C library's strtof and strtod read the number, held to what from_chars takes. The page's C library
// always works in the "C" locale, so the decimal point is always '.'.
#include "engine/core/parse_number.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// from_chars takes an optional '-', then digits or a '.', or "inf"/"nan"; strtod would also take
// spaces, a '+' and hexadecimal "0x".
bool StartsLikeFromChars(std::string_view text) {
    std::string_view rest = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
    if (rest.empty()) {
        return false;
    }
    const char c = rest[0];
    if (c == '0' && rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X')) {
        return false;
    }
    return (c >= '0' && c <= '9') || c == '.' || c == 'i' || c == 'I' || c == 'n' || c == 'N';
}

template <typename T, typename Strto>
bool ReadWithStrto(std::string_view text, T& value, std::size_t& used, Strto strto) {
    used = 0;
    if (!StartsLikeFromChars(text)) {
        return false;
    }
    const std::string copy(text); // strto* need the end of the text marked
    char* end = nullptr;
    errno = 0;
    const T read = strto(copy.c_str(), &end);
    if (end == copy.c_str() || errno == ERANGE) {
        return false;
    }
    value = read;
    used = static_cast<std::size_t>(end - copy.c_str());
    return true;
}

} // namespace

bool ReadFloatingPoint(std::string_view text, float& value, std::size_t& used) {
    return ReadWithStrto(text, value, used, [](const char* s, char** end) { return std::strtof(s, end); });
}

bool ReadFloatingPoint(std::string_view text, double& value, std::size_t& used) {
    return ReadWithStrto(text, value, used, [](const char* s, char** end) { return std::strtod(s, end); });
}

} // namespace engine
