/*
 * Walks the chunks of a PNG held in memory and returns the first fault as a phrase, or an empty
 * string when it finds none. For each chunk, Problem settles length, type and CRC first and only
 * then looks at order and meaning, so the later checks read bytes known to lie inside the span.
 * The first chunk's data goes to CheckHeader, which leaves the size limit to PngHeader. Nothing is
 * decoded or inflated, and no state outlives a call.
 */
#include "engine/render/png_check.hpp"

#include "engine/render/png_header.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// A chunk's length field, type field and CRC around its data.
constexpr std::size_t kChunkFrame = 12;
// CheckHeader holds width and height to the same bound, which makes its casts to int lossless.
constexpr std::uint32_t kMaxChunkLength = 0x7fffffffu;
// Two 4-byte sides and five single bytes: CheckHeader reads offsets 0 to 12 relying on this.
constexpr std::size_t kHeaderLength = 13;

// Entry n is the byte n taken through eight steps of the reflected CRC-32 polynomial, lowest bit
// first. Entry 128 is 0xedb88320: seven shifts bring 128 down to 1, and the eighth step applies
// the polynomial.
constexpr std::array<std::uint32_t, 256> CrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = CrcTable();

// The caller must have four readable bytes. Each is widened before its shift, so a first byte of
// 0x80 or more cannot run into an int's sign bit.
std::uint32_t BigEndian32(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

bool IsLetter(std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Bit depths the PNG format allows for each colour type.
bool DepthFits(int colourType, int depth) {
    switch (colourType) {
    case 0: // grey
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: // palette
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2: // RGB
    case 4: // grey and alpha
    case 6: // RGBA
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

std::string CheckHeader(std::span<const std::uint8_t> data) {
    const std::uint32_t width = BigEndian32(data.data());
    const std::uint32_t height = BigEndian32(data.data() + 4);
    const int depth = data[8];
    const int colourType = data[9];
    // Must precede the casts below: a side of 0x80000000 would turn negative and pass
    // FitsTheLimit, which tests only the upper bound.
    if (width == 0 || height == 0 || width > kMaxChunkLength || height > kMaxChunkLength) {
        return "the IHDR chunk gives a size of " + std::to_string(width) + " x " + std::to_string(height);
    }
    // The decoded picture takes 4 bytes a pixel: the side limit bounds it.
    const PngHeader header{static_cast<int>(width), static_cast<int>(height)};
    if (!header.FitsTheLimit()) {
        return header.SizeProblem();
    }
    if (!DepthFits(colourType, depth)) {
        return "the IHDR chunk gives colour type " + std::to_string(colourType) + " at " +
               std::to_string(depth) + " bits, which PNG does not have";
    }
    if (data[10] != 0 || data[11] != 0 || data[12] > 1) {
        return "the IHDR chunk gives an unknown compression, filter or interlace method";
    }
    return {};
}

bool IsCompressedMetadata(std::string_view type) {
    return type == "zTXt" || type == "iTXt" || type == "iCCP";
}

} // namespace

// The low byte of the running value picks the table entry. An empty span gives 0; the four letters
// IEND alone give 0xae426082.
std::uint32_t PngCheck::Crc(std::span<const std::uint8_t> typeAndData) {
    std::uint32_t c = 0xffffffffu;
    for (const std::uint8_t byte : typeAndData) {
        c = kCrcTable[(c ^ byte) & 0xffu] ^ (c >> 8);
    }
    return c ^ 0xffffffffu;
}

std::string PngCheck::Problem(std::span<const std::uint8_t> bytes) {
    // The size is tested first, or std::equal would read past a short span.
    if (bytes.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
        return "not a PNG picture";
    }
    const std::size_t size = bytes.size();
    std::size_t at = kSignature.size();
    bool first = true;
    // Together these keep the IDAT chunks consecutive: seenData is set by the first one, dataEnded
    // by the next chunk of another type, after which a further IDAT is refused.
    bool seenData = false;
    bool dataEnded = false;
    std::size_t metadata = 0;
    std::size_t compressedMetadata = 0;
    for (;;) {
        // Taken before `at` moves on, so a message names the chunk's own start.
        const std::string where = " at byte " + std::to_string(at);
        // `at` never passes size, so the subtraction cannot wrap. Exactly 12 bytes left still hold
        // an empty chunk.
        if (size - at < kChunkFrame) {
            return "the file ends" + where + ", before its IEND chunk";
        }
        const std::uint32_t length = BigEndian32(&bytes[at]);
        const std::span<const std::uint8_t> typeBytes = bytes.subspan(at + 4, 4);
        if (!std::all_of(typeBytes.begin(), typeBytes.end(), IsLetter)) {
            return "the chunk" + where + " has no chunk type";
        }
        const std::string type(typeBytes.begin(), typeBytes.end());
        const std::string chunk = "the " + type + " chunk" + where;
        // Subtracting from what is left avoids a sum that a huge length could overflow. With 100
        // bytes and `at` at 33, a length up to 55 fits.
        if (length > kMaxChunkLength || length > size - at - kChunkFrame) {
            return chunk + " claims " + std::to_string(length) + " bytes, past the end of the file (" +
                   std::to_string(size) + " bytes)";
        }
        const std::span<const std::uint8_t> data = bytes.subspan(at + 8, length);
        // The CRC covers type and data but not the length field, and is read right behind the
        // data.
        if (Crc(bytes.subspan(at + 4, 4 + length)) != BigEndian32(&bytes[at + 8 + length])) {
            return chunk + " fails its CRC check";
        }
        at += kChunkFrame + length;

        // One comparison catches both faults: another type in first place, and IHDR in any later
        // place.
        if (first != (type == "IHDR")) {
            return first ? "the first chunk is " + type + ", not IHDR" : "a second IHDR chunk" + where;
        }
        if (first) {
            first = false;
            if (length != kHeaderLength) {
                return chunk + " holds " + std::to_string(length) + " bytes, not 13";
            }
            if (std::string problem = CheckHeader(data); !problem.empty()) {
                return problem;
            }
            continue;
        }
        if (type == "IDAT") {
            if (dataEnded) {
                return chunk + " follows other chunks after the picture data";
            }
            seenData = true;
            continue;
        }
        // Once true it stays true, since seenData is never reset.
        dataEnded = seenData;
        if (type == "IEND") {
            return seenData ? std::string() : "the file has no IDAT chunk";
        }
        // Three bytes a colour make 768 the most; 0 needs its own test because 0 % 3 is 0.
        if (type == "PLTE" && (length == 0 || length % 3 != 0 || length > 3 * 256 || seenData)) {
            return chunk + " is not a palette of 1 to 256 colours before the picture data";
        }
        // Ancillary chunks (a lower-case first letter) are what a decoder keeps beside the picture.
        if (type[0] >= 'a') {
            // A compressed chunk counts towards both totals: 70000 bytes of iCCP fit the 1 MiB for
            // all metadata but exceed the 65536 for compressed.
            metadata += length;
            compressedMetadata += IsCompressedMetadata(type) ? length : 0;
            if (metadata > kMaxMetadataBytes || compressedMetadata > kMaxCompressedMetadataBytes) {
                return "the file carries more metadata than a picture may (" + std::to_string(metadata) +
                       " bytes, " + std::to_string(compressedMetadata) + " of them compressed)";
            }
        }
    }
}

} // namespace engine
