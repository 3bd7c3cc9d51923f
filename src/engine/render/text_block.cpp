/*
 * Numbers blocks from one atomic counter as they are constructed empty or from text, and raises a
 * block's version only when its characters change.
 */
#include "engine/render/text_block.hpp"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> nextSerial{1};
}

TextBlock::TextBlock() : serial_(nextSerial.fetch_add(1)) {}

TextBlock::TextBlock(std::string_view text) : text_(text), serial_(nextSerial.fetch_add(1)) {}

void TextBlock::SetText(std::string_view text) {
    if (text != text_) {
        text_.assign(text);
        ++version_;
    }
}

} // namespace engine
