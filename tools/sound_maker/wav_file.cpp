/*
 * Passes samples to the engine's WAV writer and turns a false result into an exception naming the
 * path.
 */
#include "wav_file.hpp"

#include <stdexcept>

#include "engine/audio/wav_file.hpp"
#include "oscillator.hpp"

namespace sound {

void writeWav(const std::filesystem::path& path, const Buffer& samples) {
    if (!engine::WavFile::Write(path, samples, static_cast<int>(kSampleRate)))
        throw std::runtime_error(path.string() + ": cannot be written");
}

} // namespace sound
