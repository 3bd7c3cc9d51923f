#pragma once
// A piece of text to draw: UTF-8 characters and a version that changes with them. Text labels own one;
// draw lists keep it alive until the frame that used it has been painted.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Where text sits in its box.
enum class TextAlignment : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class TextBlock {
public:
    TextBlock();
    explicit TextBlock(std::string_view text);

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    // Unique for the life of the program; painters cache what they rasterised by it.
    std::uint64_t serial() const { return serial_; }
    std::uint32_t version() const { return version_; }

private:
    std::string text_;
    std::uint64_t serial_;
    std::uint32_t version_ = 0;
};

} // namespace engine
