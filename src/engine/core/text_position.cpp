#include "engine/core/text_position.hpp"

#include <algorithm>

namespace engine {

int LineOfOffset(std::string_view text, std::ptrdiff_t offset) {
    const auto end = text.begin() + std::clamp<std::ptrdiff_t>(offset, 0, std::ssize(text));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

std::string ErrorAt(std::string_view source, std::string_view text, std::ptrdiff_t offset,
                    std::string_view problem) {
    return std::string(source) + ":" + std::to_string(LineOfOffset(text, offset)) + ": " +
           std::string(problem);
}

} // namespace engine
