#include "engine/render/png_header.hpp"

#include "engine/core/regular_file.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The signature, then the first chunk, IHDR: its length, its type, and width and height.
constexpr std::size_t kHeaderBytes = 24;

// Each byte is widened to unsigned before the shift, since a plain byte becomes a signed int and
// 0x80 or more would not fit once moved up 24 bits. The bytes 00 00 20 00 give 0x2000, or 8192.
std::uint32_t BigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

} // namespace

std::optional<PngHeader> PngHeader::Read(const std::filesystem::path& path) {
    // A pipe or a device in place of a picture is no PNG: it is not read.
    std::string problem;
    const int fd = RegularFile::Open(path, O_RDONLY, problem);
    if (fd < 0) {
        return std::nullopt;
    }
    std::array<unsigned char, kHeaderBytes> head{};
    const bool read = ::pread(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size());
    ::close(fd);
    if (!read) {
        return std::nullopt;
    }
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin()) ||
        !std::equal(head.begin() + 12, head.begin() + 16, "IHDR")) {
        return std::nullopt;
    }
    const std::uint32_t width = BigEndian32(&head[16]);
    const std::uint32_t height = BigEndian32(&head[20]);
    // PNG allows sides up to 2^31 - 1; 0 is not a picture.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) {
        return std::nullopt;
    }
    return PngHeader{static_cast<int>(width), static_cast<int>(height)};
}

std::string PngHeader::SizeProblem() const {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
           std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide) + " a picture may have";
}

} // namespace engine
