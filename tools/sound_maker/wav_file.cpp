/*
 * Passes a rendered buffer to the engine's WAV writer in the chosen form and turns a false result
 * into an exception.
 */
#include "wav_file.hpp"

#include <stdexcept>

#include "engine/audio/wav_file.hpp"
#include "oscillator.hpp"

namespace sound {

void writeWav(const std::filesystem::path& path, const Buffer& samples, WavForm form) {
    const int rate = static_cast<int>(kSampleRate);
    // The ADPCM writer is fed ToPcm's result, while the Pcm16 branch hands over the buffer
    // unconverted.
    const bool written = form == WavForm::Pcm16
                             ? engine::WavFile::Write(path, samples, rate)
                             : engine::WavFile::WriteImaAdpcm(path, engine::WavFile::ToPcm(samples, rate));
    if (!written)
        throw std::runtime_error(path.string() + ": cannot be written");
}

} // namespace sound
