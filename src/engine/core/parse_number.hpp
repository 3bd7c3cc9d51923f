#pragma once
// Numbers read from content files, scripts and the command line.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace engine {

// Reads a floating-point number at the start of `text` as std::from_chars does (its general format):
// true with `used` set to the characters it took, false when none starts there or it is out of range.
// Defined per platform: the web build's C++ library has no floating-point from_chars.
bool ReadFloatingPoint(std::string_view text, float& value, std::size_t& used);
bool ReadFloatingPoint(std::string_view text, double& value, std::size_t& used);

// The number that the whole of `text` spells, or nothing: no spaces or other characters around it, no
// leading '+', within the range of T, and finite. The same in every locale.
template <typename T> std::optional<T> ParseNumber(std::string_view text) {
    static_assert(std::is_arithmetic_v<T>);
    T value{};
    if constexpr (std::is_floating_point_v<T>) {
        std::size_t used = 0;
        if (text.empty() || !ReadFloatingPoint(text, value, used) || used != text.size() ||
            !std::isfinite(value)) {
            return std::nullopt;
        }
    } else {
        const char* end = text.data() + text.size();
        const auto [stop, ec] = std::from_chars(text.data(), end, value);
        if (text.empty() || ec != std::errc() || stop != end) {
            return std::nullopt;
        }
    }
    return value;
}

} // namespace engine
