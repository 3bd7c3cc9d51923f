#pragma once

#include <filesystem>

#include "mix.hpp"

namespace sound {

// Writes 16-bit PCM mono at 44100 Hz. Samples are clamped to [-1, 1] and rounded.
// Throws std::runtime_error naming the file when it cannot be written.
void writeWav(const std::filesystem::path& path, const Buffer& samples);

} // namespace sound
