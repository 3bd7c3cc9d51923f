#pragma once
// Numbers read from content files, scripts and the command line.

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace engine {

// The number that the whole of `text` spells, or nothing: no spaces or other characters around it, no
// leading '+', within the range of T, and finite. The same in every locale.
template <typename T> std::optional<T> ParseNumber(std::string_view text) {
    static_assert(std::is_arithmetic_v<T>);
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end) {
        return std::nullopt;
    }
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
    }
    return value;
}

} // namespace engine
