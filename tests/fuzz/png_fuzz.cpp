// Pictures: the header the sprite sheets and tilesets measure, the chunk walk and the decode path the
// image store uses, on the input as it is (so that broken lengths, types and CRCs are refused) and with
// every chunk's CRC made right (so that what the decoder gets past the walk is fuzzed too). A picture is
// decoded only when the walk let it through, and then has the size its header gives.

#include "fuzz_target.hpp"

#include "engine/render/png_check.hpp"
#include "engine/render/png_decoder.hpp"
#include "engine/render/png_header.hpp"

#include <SDL.h>

#include <vector>

namespace {

std::uint32_t BigEndian32(const std::uint8_t* b) {
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

// The input with the CRC of every chunk that lies inside it rewritten.
std::vector<std::uint8_t> WithRightCrcs(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> b(data, data + size);
    for (std::size_t at = 8; at + 12 <= b.size();) {
        const std::uint32_t length = BigEndian32(&b[at]);
        if (length > b.size() - at - 12) {
            break;
        }
        const std::uint32_t crc = engine::PngCheck::Crc(std::span(b).subspan(at + 4, 4 + length));
        for (int i = 0; i < 4; ++i) {
            b[at + 8 + length + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        }
        at += 12 + length;
    }
    return b;
}

void Decode(std::span<const std::uint8_t> bytes, const std::optional<engine::PngHeader>& header) {
    std::string problem;
    engine::DecodedPicture picture = engine::PngDecoder::Decode(bytes, problem);
    fuzz::Require(picture.pixels != nullptr ? problem.empty() : !problem.empty());
    fuzz::Require(engine::PngCheck::Problem(bytes).empty() || picture.pixels == nullptr);
    if (picture) {
        fuzz::Require(header && picture.pixels->w == header->width && picture.pixels->h == header->height &&
                      picture.pixels->format->format == SDL_PIXELFORMAT_ARGB8888);
    }
    picture.Free();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::Folder() / "picture.png";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    const std::optional<engine::PngHeader> header = engine::PngHeader::Read(file);

    // The store's own way: from the file.
    std::string problem;
    engine::DecodedPicture picture = engine::PngDecoder::Load(file, problem);
    fuzz::Require(picture.pixels == nullptr || (header && picture.pixels->w == header->width));
    picture.Free();

    Decode(std::span(data, size), header);
    const std::vector<std::uint8_t> mended = WithRightCrcs(data, size);
    Decode(mended, header);
    return 0;
}
