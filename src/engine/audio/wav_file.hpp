#pragma once
// WAV files: reading RIFF/WAVE files of 8- or 16-bit integer PCM (mono or stereo) into 16-bit samples,
// and writing 16-bit files (sound dumps of tests and tools).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Interleaved 16-bit PCM.
struct PcmBuffer {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // frames x channels

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

class WavFile {
public:
    // The file's samples, or nothing with `error` set to one line that names `name` and the problem.
    static std::optional<PcmBuffer> Parse(std::span<const std::byte> bytes, std::string_view name,
                                          std::string& error);
    static std::optional<PcmBuffer> Read(const std::filesystem::path& path, std::string& error);

    // Writes a 16-bit PCM file; false when the file cannot be written.
    static bool Write(const std::filesystem::path& path, const PcmBuffer& pcm);
    // Float samples in -1..1 (clipped), converted to 16 bits.
    static bool Write(const std::filesystem::path& path, std::span<const float> samples, int sampleRate,
                      int channels = 1);
};

} // namespace engine
