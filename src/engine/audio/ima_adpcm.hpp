#pragma once
// IMA ADPCM as WAV files store it (format 0x11): four bits a sample, a quarter of 16-bit PCM, the
// compact form of the sounds that a browser page downloads. A block starts, for each channel, with its
// first sample and step index in full; then come the channels' samples two to a byte, low nibble first,
// in runs of eight samples per channel. Every block decodes on its own, so a stream can start at any one.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class ImaAdpcm {
public:
    // The usual block size for one channel at 44.1 kHz: 2041 samples.
    static constexpr int kBlockBytesPerChannel = 1024;

    // Frames in a block of `bytes` bytes, a full one or the last one cut short; 0 when none fits.
    static int FramesInBlock(int bytes, int channels);

    // Decodes one block into `out` (interleaved), as many frames as it and `out` hold: the number of
    // frames written.
    static int DecodeBlock(std::span<const std::byte> block, int channels, std::span<std::int16_t> out);
    // Encodes interleaved samples into whole blocks of `blockBytes` (the last padded with silence).
    static std::vector<std::byte> Encode(std::span<const std::int16_t> samples, int channels, int blockBytes);
};

} // namespace engine
