#include "engine/render/png_decoder.hpp"

#include "engine/core/regular_file.hpp"
#include "engine/render/png_check.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>

namespace engine {
namespace {

// A decoded PNG with an alpha channel comes in bytes R, G, B, A; the store's layout is B, G, R, A (ARGB8888
// as a little-endian word). Swapping red and blue where the pixels are spares a second picture of their
// size and a pass over them.
bool ReorderInPlace(SDL_Surface* loaded) {
    if (loaded->format->format != SDL_PIXELFORMAT_ABGR8888 || SDL_MUSTLOCK(loaded)) {
        return false;
    }
    for (int y = 0; y < loaded->h; ++y) {
        auto* row =
            static_cast<Uint32*>(loaded->pixels) + static_cast<std::ptrdiff_t>(y) * (loaded->pitch / 4);
        for (int x = 0; x < loaded->w; ++x) {
            const Uint32 p = row[x];
            row[x] = (p & 0xff00ff00u) | ((p & 0x00ff0000u) >> 16) | ((p & 0x000000ffu) << 16);
        }
    }
    return true;
}

} // namespace

void DecodedPicture::Free() {
    // A surface made over another's pixels does not own them: it goes first.
    for (SDL_Surface* surface : {pixels, owner}) {
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
    }
    pixels = nullptr;
    owner = nullptr;
}

DecodedPicture PngDecoder::Load(const std::filesystem::path& path, std::string& problem) {
    const RegularFile::Contents file = RegularFile::Read(path, kMaxFileBytes);
    if (file.status != RegularFile::Status::Read) {
        problem = file.WhyNotRead();
        return {};
    }
    return Decode(std::span(reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size()),
                  problem);
}

DecodedPicture PngDecoder::Decode(std::span<const std::uint8_t> bytes, std::string& problem) {
    problem = PngCheck::Problem(bytes);
    if (!problem.empty()) {
        return {};
    }
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = memory != nullptr ? IMG_LoadPNG_RW(memory) : nullptr;
    if (memory != nullptr) {
        SDL_RWclose(memory);
    }
    if (loaded == nullptr) {
        problem = std::string("the picture cannot be decoded: ") + IMG_GetError();
        return {};
    }
    // One pixel layout for every picture keeps the painters simple.
    DecodedPicture picture;
    if (ReorderInPlace(loaded)) {
        picture.owner = loaded;
        picture.pixels = SDL_CreateRGBSurfaceWithFormatFrom(loaded->pixels, loaded->w, loaded->h, 32,
                                                            loaded->pitch, SDL_PIXELFORMAT_ARGB8888);
    } else {
        picture.pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    if (picture.pixels == nullptr) {
        picture.Free();
        problem = std::string("the picture cannot be converted: ") + SDL_GetError();
    }
    return picture;
}

} // namespace engine
