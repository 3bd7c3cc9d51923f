#pragma once
// A PNG picture's size as its header states it, read without decoding the picture: a 69-byte file whose
// header claims 65535 x 65535 pixels would otherwise cost gigabytes before the decoder gives up.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct PngHeader {
    // The largest picture the game decodes, on each side (8192 x 8192 is 256 MiB of 32-bit pixels).
    static constexpr int kMaxSide = 8192;

    int width = 0;
    int height = 0;

    // The header of the PNG file at `path`; nothing when the file cannot be read or is not a PNG.
    static std::optional<PngHeader> Read(const std::filesystem::path& path);

    bool FitsTheLimit() const { return width <= kMaxSide && height <= kMaxSide; }
    // "65535 x 65535 pixels, more than the 8192 x 8192 a picture may have"
    std::string SizeProblem() const;
};

} // namespace engine
