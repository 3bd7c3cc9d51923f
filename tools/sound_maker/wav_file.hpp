#pragma once

#include <filesystem>

#include "mix.hpp"

namespace sound {

enum class WavForm {
    Pcm16,    // 16-bit PCM: the desktop's sounds
    ImaAdpcm, // IMA ADPCM, 4 bits a sample: the web build's
};

// Writes mono at 44100 Hz. Samples are clamped to [-1, 1] and rounded to 16 bits (then encoded).
// Throws std::runtime_error naming the file when it cannot be written.
void writeWav(const std::filesystem::path& path, const Buffer& samples, WavForm form = WavForm::Pcm16);

} // namespace sound
