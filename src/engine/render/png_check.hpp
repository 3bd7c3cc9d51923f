#pragma once
// A walk over a PNG file's chunks before any decoder sees it. A decoder trusts a chunk's length: one bit
// flipped in the length of a small chunk sends it reading millions of bytes past the end of the file, a
// warning each, for good. So every chunk must lie inside the file, carry a well-formed type and a right
// CRC, come in an order a decoder accepts, and the sizes the decoder allocates from the file (the
// picture itself, its metadata, text inflated from compressed chunks) must stay within bounds. Only a file
// that passes reaches the decoder, whichever decoder a platform uses.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

class PngCheck {
public:
    // Metadata (ancillary chunks) a decoder may keep in memory with the picture.
    static constexpr std::size_t kMaxMetadataBytes = 1024 * 1024;
    // Compressed metadata (zTXt, iTXt, iCCP): a decoder inflates it, by up to about a thousand times.
    static constexpr std::size_t kMaxCompressedMetadataBytes = 64 * 1024;

    // Empty when `bytes` may be given to a decoder; else the problem in a few words ("not a PNG picture",
    // "the bKGD chunk at byte 33 claims 16777222 bytes, past the end of the file (36695 bytes)").
    static std::string Problem(std::span<const std::uint8_t> bytes);

    // The CRC-32 that closes a chunk, over its type and data.
    static std::uint32_t Crc(std::span<const std::uint8_t> typeAndData);
};

} // namespace engine
