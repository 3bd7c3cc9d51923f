#pragma once
// The one way a picture file becomes pixels: the file is read (a regular file of at most kMaxFileBytes),
// its chunks are walked (PngCheck) before the decoder sees a byte of it, and only then is it decoded, from
// memory, into 32-bit pixels in the image store's layout (bytes B, G, R, A: ARGB8888 as a little-endian
// word). A picture is decoded in bounded time and memory or refused with the reason.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

struct SDL_Surface;

namespace engine {

// Decoded pixels. When they were put in the store's layout where the decoder left them, `owner` is the
// decoder's surface that holds them and `pixels` describes them; else `owner` is null.
struct DecodedPicture {
    SDL_Surface* pixels = nullptr;
    SDL_Surface* owner = nullptr;

    explicit operator bool() const { return pixels != nullptr; }
    void Free();
};

class PngDecoder {
public:
    // The largest picture file read (the shipped ones are well under 1 MiB).
    static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

    // The picture file at `path`; nothing, with `problem` set to what is wrong with the file, when it is
    // refused or cannot be decoded.
    static DecodedPicture Load(const std::filesystem::path& path, std::string& problem);
    // The same for a file's bytes.
    static DecodedPicture Decode(std::span<const std::uint8_t> bytes, std::string& problem);
};

} // namespace engine
