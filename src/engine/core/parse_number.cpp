/*
 * Puts both ReadFloatingPoint overloads on std::from_chars through one template, so float and
 * double follow the same syntax.
 */
#include "engine/core/parse_number.hpp"

namespace engine {
namespace {

template <typename T> bool ReadWithCharconv(std::string_view text, T& value, std::size_t& used) {
    const auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // For "1.5x" this is 3; when no number starts the text, `stop` is its beginning and this is 0.
    used = static_cast<std::size_t>(stop - text.data());
    return ec == std::errc();
}

} // namespace

bool ReadFloatingPoint(std::string_view text, float& value, std::size_t& used) {
    return ReadWithCharconv(text, value, used);
}

bool ReadFloatingPoint(std::string_view text, double& value, std::size_t& used) {
    return ReadWithCharconv(text, value, used);
}

} // namespace engine
