/*
 * Converts between 16-bit samples and IMA ADPCM blocks of four bits a sample. Each block opens
 * with a header per channel holding a whole sample and a step index, so DecodeBlock can start at
 * any block without the ones before it. Both directions run on Channel, whose prediction and step
 * index move with each nibble. Encode calls Decode on every nibble it picks, so its prediction
 * carries the same rounding error the decoder will have.
 */
#include "engine/audio/ima_adpcm.hpp"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr std::array<int, 89> kSteps = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the nibble. Bit 8 is only the sign, so both halves are alike: magnitudes 0 to 3
// shrink the step, 4 to 7 grow it.
constexpr std::array<int, 16> kIndexMoves = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

constexpr int kHeaderBytes = 4; // per channel: the first sample (16 bits), the step index, a zero byte

// One channel's decoder state, which the encoder keeps in step with.
struct Channel {
    int predicted = 0;
    int index = 0;

    std::int16_t Decode(int nibble) {
        const int step = kSteps[static_cast<std::size_t>(index)];
        // Bits 4, 2 and 1 add a whole, a half and a quarter step to a fixed eighth. With step 7,
        // nibble 6 gives 0 + 7 + 3 = 10.
        int difference = step >> 3;
        if (nibble & 4) {
            difference += step;
        }
        if (nibble & 2) {
            difference += step >> 1;
        }
        if (nibble & 1) {
            difference += step >> 2;
        }
        predicted = std::clamp(nibble & 8 ? predicted - difference : predicted + difference, -32768, 32767);
        // Held within 0 to 88, the bounds of kSteps, since the next call indexes the table with it
        // unchecked.
        index = std::clamp(index + kIndexMoves[static_cast<std::size_t>(nibble)], 0, 88);
        return static_cast<std::int16_t>(predicted);
    }

    // The nibble whose decoding comes nearest `sample`, decoded so that the state moves as the
    // decoder's will.
    int Encode(int sample) {
        int step = kSteps[static_cast<std::size_t>(index)];
        int difference = sample - predicted;
        int nibble = 0;
        if (difference < 0) {
            nibble = 8;
            difference = -difference;
        }
        // Takes off the step, its half and its quarter in turn wherever they fit. For a difference
        // of 10 at step 7, bit 4 leaves 3, bit 2 leaves 0 and bit 1 is not set: nibble 6.
        for (int bit = 4; bit > 0; bit >>= 1) {
            if (difference >= step) {
                nibble |= bit;
                difference -= step;
            }
            step >>= 1;
        }
        Decode(nibble);
        return nibble;
    }
};

int U8(std::byte b) {
    return static_cast<int>(b);
}

} // namespace

int ImaAdpcm::FramesInBlock(int bytes, int channels) {
    if (channels <= 0 || bytes < kHeaderBytes * channels) {
        return 0;
    }
    // The header's sample, then two samples a byte in runs of four bytes per channel.
    const int runs = (bytes - kHeaderBytes * channels) / (4 * channels);
    // Bytes that do not fill a run for every channel are not counted. A mono block of 36 bytes has
    // 32 / 4 = 8 runs, so 65 frames.
    return 1 + runs * 8;
}

int ImaAdpcm::DecodeBlock(std::span<const std::byte> block, int channels, std::span<std::int16_t> out) {
    const auto n = static_cast<std::size_t>(channels);
    // Limited by both the block and the whole frames `out` has room for. `channels` must be 1 or
    // 2, as it is a divisor here and `state` has two entries.
    const int frames =
        std::min(FramesInBlock(static_cast<int>(block.size()), channels), static_cast<int>(out.size() / n));
    if (frames <= 0) {
        return 0;
    }
    std::array<Channel, 2> state{};
    for (std::size_t c = 0; c < n; ++c) {
        const std::byte* header = block.data() + kHeaderBytes * c;
        // The cast to 16 bits brings back the sign: bytes FE FF join to 65534, which becomes -2.
        state[c].predicted = static_cast<std::int16_t>(U8(header[0]) | (U8(header[1]) << 8));
        state[c].index = std::clamp(U8(header[2]), 0, 88);
        out[c] = static_cast<std::int16_t>(state[c].predicted);
    }
    // Runs of eight samples: four bytes for channel 0, four for channel 1, ...
    const std::byte* data = block.data() + kHeaderBytes * n;
    for (int run = 0; 1 + run * 8 < frames; ++run) {
        for (std::size_t c = 0; c < n; ++c) {
            const std::byte* bytes = data + (static_cast<std::size_t>(run) * n + c) * 4;
            // The second condition ends a run early when `out` has room for fewer frames than the
            // block holds.
            for (int k = 0; k < 8 && 1 + run * 8 + k < frames; ++k) {
                // The low half of a byte is the earlier sample: k = 5 reads the high half of byte
                // 2.
                const int nibble = (U8(bytes[k / 2]) >> ((k % 2) * 4)) & 0xF;
                const auto frame = static_cast<std::size_t>(1 + run * 8 + k);
                out[frame * n + c] = state[c].Decode(nibble);
            }
        }
    }
    return frames;
}

std::vector<std::byte> ImaAdpcm::Encode(std::span<const std::int16_t> samples, int channels, int blockBytes) {
    const auto n = static_cast<std::size_t>(channels);
    const auto perBlock = static_cast<std::size_t>(FramesInBlock(blockBytes, channels));
    const std::size_t frames = samples.size() / n;
    // Rounds up, so a partly filled last block is still written: 100 frames at 65 a block make 2
    // blocks. `blockBytes` must cover the headers, or perBlock would be a zero divisor.
    const std::size_t blocks = (frames + perBlock - 1) / perBlock;
    std::vector<std::byte> out(blocks * static_cast<std::size_t>(blockBytes));
    std::array<Channel, 2> state{};
    // Past the last sample the block is filled with silence.
    auto sampleAt = [&](std::size_t frame, std::size_t c) -> int {
        return frame < frames ? samples[frame * n + c] : 0;
    };
    for (std::size_t b = 0; b < blocks; ++b) {
        std::byte* block = out.data() + b * static_cast<std::size_t>(blockBytes);
        const std::size_t first = b * perBlock;
        for (std::size_t c = 0; c < n; ++c) {
            // The block's first sample is stored whole; the step index goes on from the last block.
            state[c].predicted = sampleAt(first, c);
            const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(state[c].predicted));
            block[kHeaderBytes * c] = static_cast<std::byte>(bits & 0xFF);
            block[kHeaderBytes * c + 1] = static_cast<std::byte>(bits >> 8);
            block[kHeaderBytes * c + 2] = static_cast<std::byte>(state[c].index);
        }
        std::byte* data = block + kHeaderBytes * n;
        for (std::size_t run = 0; 1 + run * 8 < perBlock; ++run) {
            for (std::size_t c = 0; c < n; ++c) {
                std::byte* bytes = data + (run * n + c) * 4;
                for (std::size_t k = 0; k < 8; ++k) {
                    const int nibble = state[c].Encode(sampleAt(first + 1 + run * 8 + k, c));
                    // Two nibbles are merged into each byte, which relies on `out` having started
                    // zeroed.
                    bytes[k / 2] |= static_cast<std::byte>(nibble << ((k % 2) * 4));
                }
            }
        }
    }
    return out;
}

} // namespace engine
