#pragma once
// A short label built on the stack: a prefix and whole numbers in plain decimal, without touching the heap
// (the HUD refreshes its labels while the level runs).

#include <charconv>
#include <cstdint>
#include <string_view>

namespace game {

class NumberText {
public:
    explicit NumberText(std::string_view prefix = {}) { Append(prefix); }

    NumberText& Append(std::string_view text) {
        for (const char c : text) {
            if (size_ < kCapacity) {
                chars_[size_++] = c;
            }
        }
        return *this;
    }
    NumberText& Append(std::int32_t value) {
        const auto result = std::to_chars(chars_ + size_, chars_ + kCapacity, value);
        if (result.ec == std::errc()) {
            size_ = static_cast<std::size_t>(result.ptr - chars_);
        }
        return *this;
    }
    std::string_view view() const { return {chars_, size_}; }

private:
    static constexpr std::size_t kCapacity = 64;
    char chars_[kCapacity] = {};
    std::size_t size_ = 0;
};

} // namespace game
