#pragma once
// WAV files: reading RIFF/WAVE files of 8- or 16-bit integer PCM or of IMA ADPCM (mono or stereo) into
// 16-bit samples, reading only where a file's samples are (for clips streamed from their files, see
// WavStream), and writing 16-bit files (sound dumps of tests and tools) or IMA ADPCM ones (the compact
// sounds of the web build).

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

// Where a WAV file's samples are and how they are laid out: what its header says.
struct WavLayout {
    int sampleRate = 0;
    int channels = 0;             // 1 or 2
    int bits = 0;                 // 8 or 16 per sample; 4 for IMA ADPCM
    std::uint64_t dataOffset = 0; // from the start of the file to the first frame
    std::int64_t frames = 0;      // whole frames in the data chunk
    int blockBytes = 0;           // IMA ADPCM: the size of a block; 0 for PCM
    int framesPerBlock = 0;       // IMA ADPCM: the frames of a full block

    bool adpcm() const { return blockBytes > 0; }
    // PCM: the bytes of one frame.
    int frameBytes() const { return channels * bits / 8; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

class WavFile {
public:
    // The file's samples, or nothing with `error` set to one line that names `name` and the problem.
    static std::optional<PcmBuffer> Parse(std::span<const std::byte> bytes, std::string_view name,
                                          std::string& error);
    static std::optional<PcmBuffer> Read(const std::filesystem::path& path, std::string& error);
    // The layout of the file at `path` from its header alone (its samples are not read), checked as
    // Parse checks it; or nothing with `error` set as Parse sets it.
    static std::optional<WavLayout> ReadLayout(const std::filesystem::path& path, std::string& error);
    // Samples as a file stores them (`bits` 8 or 16, little-endian) into `out`, one per input sample,
    // as 16-bit values. `out` may start at the same address as `data` and be twice its size in bytes
    // (16-bit), or the second half of `out` may hold `data` (8-bit): the conversion runs in place.
    static void ConvertSamples(std::span<const std::byte> data, int bits, std::span<std::int16_t> out);

    // Writes a 16-bit PCM file; false when the file cannot be written.
    static bool Write(const std::filesystem::path& path, const PcmBuffer& pcm);
    // Writes an IMA ADPCM file of the same samples, a quarter of the size; false when it cannot be written.
    static bool WriteImaAdpcm(const std::filesystem::path& path, const PcmBuffer& pcm);
    // Float samples in -1..1 (clipped), converted to 16 bits.
    static bool Write(const std::filesystem::path& path, std::span<const float> samples, int sampleRate,
                      int channels = 1);
    // Float samples in -1..1 (clipped) as 16-bit ones.
    static PcmBuffer ToPcm(std::span<const float> samples, int sampleRate, int channels = 1);
};

} // namespace engine
