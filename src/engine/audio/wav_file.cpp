#include "engine/audio/wav_file.hpp"

#include "engine/audio/ima_adpcm.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatImaAdpcm = 0x11;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Little-endian fields of a chunk's bytes, in order.
class Reader {
public:
    // Reads are not checked against the end of `bytes`, so the caller makes sure that enough are
    // there: ReadFormat tests the chunk's length first, and the chunk walk passes the four size
    // bytes of a header.
    explicit Reader(std::span<const std::byte> bytes) : bytes_(bytes) {}
    std::uint32_t U32() {
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes_.data() + pos_);
        pos_ += 4;
        // The top byte is widened to unsigned before its shift; as a plain int, a value of 128 or
        // more would reach the sign bit. Bytes 44 AC 00 00 (hex) give 0xAC44, which is 44100.
        return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    std::uint16_t U16() {
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes_.data() + pos_);
        pos_ += 2;
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }

private:
    std::span<const std::byte> bytes_;
    std::size_t pos_ = 0;
};

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

// The fmt chunk's fields that are read: the plain ones and an extensible format's sub-format.
constexpr std::size_t kLongestFormat = 26;

// The array has five characters because a literal such as "RIFF" ends in a zero; only the first
// four are compared.
bool IsTag(std::span<const std::byte> bytes, const char (&tag)[5]) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), tag, 4) == 0;
}

std::string Problem(std::string_view name, std::string_view what) {
    return std::string(name) + ": " + std::string(what);
}

// Reads the fmt chunk; an extensible format counts as PCM when its sub-format is PCM.
bool ReadFormat(std::span<const std::byte> chunk, Format& f) {
    if (chunk.size() < 16) {
        return false;
    }
    Reader r(chunk);
    f.tag = r.U16();
    f.channels = r.U16();
    f.sampleRate = r.U32();
    r.U32(); // bytes per second
    f.blockAlign = r.U16();
    f.bits = r.U16();
    if (f.tag == kFormatExtensible && chunk.size() >= kLongestFormat) {
        r.U16();         // extension size
        r.U16();         // valid bits
        r.U32();         // channel mask
        f.tag = r.U16(); // the first two bytes of the sub-format GUID
    }
    return true;
}

// Whether the format is one this reader knows; if not, `error` says why.
bool CheckFormat(const Format& format, std::string_view name, std::string& error) {
    if (format.tag != kFormatPcm && format.tag != kFormatImaAdpcm) {
        error = Problem(name, "unsupported sample format " + std::to_string(format.tag) +
                                  " (integer PCM and IMA ADPCM are read)");
        return false;
    }
    if (format.tag == kFormatImaAdpcm) {
        if (format.bits != 4) {
            error =
                Problem(name, "IMA ADPCM with " + std::to_string(format.bits) + "-bit samples (4 are read)");
            return false;
        }
        if (format.channels >= 1 && format.channels <= 2 &&
            ImaAdpcm::FramesInBlock(format.blockAlign, format.channels) < 2) {
            error = Problem(name, "IMA ADPCM blocks of " + std::to_string(format.blockAlign) +
                                      " bytes hold no samples");
            return false;
        }
    } else if (format.bits != 8 && format.bits != 16) {
        error = Problem(name, "unsupported " + std::to_string(format.bits) +
                                  "-bit samples (8 or 16 bits are read)");
        return false;
    }
    if (format.channels != 1 && format.channels != 2) {
        error = Problem(name, "unsupported channel count " + std::to_string(format.channels) +
                                  " (mono or stereo are read)");
        return false;
    }
    if (format.sampleRate == 0 || format.sampleRate > 384000) {
        error = Problem(name, "bad sample rate " + std::to_string(format.sampleRate));
        return false;
    }
    return true;
}

// The chunk walk shared by whole-file reads and header reads: finds the fmt and data chunks through
// `readAt(offset, bytes)` (false when the bytes cannot be read) over a file of `size` bytes, and checks
// the format. Only the headers and the fmt chunk are read, never the samples.
template <class ReadAt>
std::optional<WavLayout> WalkChunks(std::uint64_t size, ReadAt&& readAt, std::string_view name,
                                    std::string& error) {
    std::array<std::byte, 8> header{};
    if (size < 8 || !readAt(0, header) || !IsTag(header, "RIFF")) {
        error = Problem(name, "not a WAV file (no RIFF header)");
        return std::nullopt;
    }
    // The RIFF size: many writers get it wrong, so the chunks themselves are trusted.
    std::array<std::byte, 4> form{};
    if (size < 12 || !readAt(8, form) || !IsTag(form, "WAVE")) {
        error = Problem(name, "not a WAV file (the RIFF form is not WAVE)");
        return std::nullopt;
    }

    std::optional<Format> format;
    std::optional<std::uint64_t> dataOffset;
    std::uint64_t dataSize = 0;
    std::optional<std::uint32_t> factFrames; // a compressed file's frame count
    std::uint64_t at = 12;
    while (size - at >= 8 && !(format && dataOffset)) {
        if (!readAt(at, header)) {
            error = Problem(name, "cannot be read");
            return std::nullopt;
        }
        at += 8;
        const bool isFormat = IsTag(header, "fmt ");
        const bool isData = IsTag(header, "data");
        const bool isFact = IsTag(header, "fact");
        const std::uint32_t chunkSize = Reader(std::span(header).subspan(4)).U32();
        if (chunkSize > size - at) {
            error = Problem(name, std::string(isData     ? "the data"
                                              : isFormat ? "the fmt"
                                                         : "a") +
                                      " chunk runs past the end of the file");
            return std::nullopt;
        }
        if (isFormat) {
            std::array<std::byte, kLongestFormat> chunk{};
            const auto kept = std::span(chunk).first(std::min<std::size_t>(chunkSize, kLongestFormat));
            Format f;
            if (!readAt(at, kept)) {
                error = Problem(name, "cannot be read");
                return std::nullopt;
            }
            if (!ReadFormat(kept, f)) {
                error = Problem(name, "the fmt chunk is too short");
                return std::nullopt;
            }
            format = f;
        } else if (isData) {
            dataOffset = at;
            dataSize = chunkSize;
        } else if (isFact && chunkSize >= 4) {
            std::array<std::byte, 4> count{};
            if (!readAt(at, count)) {
                error = Problem(name, "cannot be read");
                return std::nullopt;
            }
            factFrames = Reader(count).U32();
        }
        at += chunkSize;
        if (chunkSize % 2 == 1 && size > at) {
            ++at; // chunks are padded to an even size
        }
    }
    if (!format) {
        error = Problem(name, "no fmt chunk");
        return std::nullopt;
    }
    if (!dataOffset) {
        error = Problem(name, "no data chunk");
        return std::nullopt;
    }
    if (!CheckFormat(*format, name, error)) {
        return std::nullopt;
    }
    WavLayout layout;
    layout.sampleRate = static_cast<int>(format->sampleRate);
    layout.channels = format->channels;
    layout.bits = format->bits;
    layout.dataOffset = *dataOffset;
    if (format->tag == kFormatImaAdpcm) {
        layout.blockBytes = format->blockAlign;
        layout.framesPerBlock = ImaAdpcm::FramesInBlock(layout.blockBytes, layout.channels);
        const std::uint64_t blocks = dataSize / layout.blockBytes;
        const int last =
            ImaAdpcm::FramesInBlock(static_cast<int>(dataSize % layout.blockBytes), layout.channels);
        const auto held =
            static_cast<std::int64_t>(blocks * static_cast<std::uint64_t>(layout.framesPerBlock)) + last;
        // The fact chunk says how many of the frames the blocks hold are the sound's (the last block is
        // padded); never more than they hold.
        layout.frames = factFrames ? std::min<std::int64_t>(*factFrames, held) : held;
        return layout;
    }
    // A part frame at the end is dropped.
    layout.frames = static_cast<std::int64_t>(dataSize / static_cast<std::uint64_t>(layout.frameBytes()));
    return layout;
}

void PutU32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}
void PutTag(std::vector<char>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(tag[i]);
    }
}
void PutU16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// Opens `path` into `in` and gives the file's size, the read position back at the start; nothing, with
// `error` set, when it cannot be opened.
std::optional<std::uint64_t> OpenSized(std::ifstream& in, const std::filesystem::path& path,
                                       std::string& error) {
    in.open(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be opened";
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure, which would become a huge size as an unsigned value; it is held
    // at 0 instead.
    const auto size = static_cast<std::uint64_t>(std::max<std::streamoff>(in.tellg(), 0));
    in.seekg(0, std::ios::beg);
    return size;
}

// Decodes the blocks of IMA ADPCM `data` into `out`, which holds the layout's frames.
void DecodeAdpcm(std::span<const std::byte> data, const WavLayout& layout, std::span<std::int16_t> out) {
    const auto channels = static_cast<std::size_t>(layout.channels);
    const auto blockBytes = static_cast<std::size_t>(layout.blockBytes);
    std::size_t frame = 0;
    for (std::size_t at = 0; at < data.size() && frame * channels < out.size(); at += blockBytes) {
        const auto block = data.subspan(at, std::min(blockBytes, data.size() - at));
        frame += static_cast<std::size_t>(
            ImaAdpcm::DecodeBlock(block, layout.channels, out.subspan(frame * channels)));
    }
}

// A RIFF/WAVE file: the header, a fmt chunk of `format` (with `extra` bytes after its common fields),
// optional further chunks, then the data chunk of `dataBytes`; the caller appends the data.
std::vector<char> WavStart(const Format& format, std::span<const char> formatExtra,
                           std::span<const char> chunksBeforeData, std::uint32_t dataBytes) {
    std::vector<char> out;
    const auto formatBytes = static_cast<std::uint32_t>(16 + formatExtra.size());
    out.reserve(44 + formatExtra.size() + chunksBeforeData.size() + dataBytes);
    PutTag(out, "RIFF");
    PutU32(out, static_cast<std::uint32_t>(4 + 8 + formatBytes + chunksBeforeData.size() + 8 + dataBytes));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, formatBytes);
    PutU16(out, format.tag);
    PutU16(out, format.channels);
    PutU32(out, format.sampleRate);
    // Bytes a second: a PCM frame's bytes, or a block's share of a second.
    const std::uint32_t frameRateBytes =
        format.tag == kFormatPcm
            ? format.sampleRate * format.blockAlign
            : static_cast<std::uint32_t>(
                  static_cast<std::uint64_t>(format.sampleRate) * format.blockAlign /
                  std::max(1, ImaAdpcm::FramesInBlock(format.blockAlign, format.channels)));
    PutU32(out, frameRateBytes);
    PutU16(out, format.blockAlign);
    PutU16(out, format.bits);
    out.insert(out.end(), formatExtra.begin(), formatExtra.end());
    out.insert(out.end(), chunksBeforeData.begin(), chunksBeforeData.end());
    PutTag(out, "data");
    PutU32(out, dataBytes);
    return out;
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<char>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace

std::optional<PcmBuffer> WavFile::Parse(std::span<const std::byte> bytes, std::string_view name,
                                        std::string& error) {
    auto readAt = [bytes](std::uint64_t at, std::span<std::byte> to) {
        std::memcpy(to.data(), bytes.data() + at, to.size());
        return true;
    };
    const std::optional<WavLayout> layout = WalkChunks(bytes.size(), readAt, name, error);
    if (!layout) {
        return std::nullopt;
    }
    PcmBuffer pcm;
    pcm.sampleRate = layout->sampleRate;
    pcm.channels = layout->channels;
    pcm.samples.resize(static_cast<std::size_t>(layout->frames) * static_cast<std::size_t>(layout->channels));
    if (layout->adpcm()) {
        DecodeAdpcm(bytes.subspan(layout->dataOffset), *layout, pcm.samples);
        return pcm;
    }
    const std::size_t dataBytes = static_cast<std::size_t>(layout->frames) * layout->frameBytes();
    ConvertSamples(bytes.subspan(layout->dataOffset, dataBytes), layout->bits, pcm.samples);
    return pcm;
}

std::optional<PcmBuffer> WavFile::Read(const std::filesystem::path& path, std::string& error) {
    std::ifstream in;
    const std::optional<std::uint64_t> size = OpenSized(in, path, error);
    if (!size) {
        return std::nullopt;
    }
    std::vector<char> bytes(static_cast<std::size_t>(*size));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A read that comes up short puts the stream in a failed state, so a partly filled buffer is
    // never parsed.
    if (!in) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    return Parse(std::as_bytes(std::span<const char>(bytes)), path.string(), error);
}

std::optional<WavLayout> WavFile::ReadLayout(const std::filesystem::path& path, std::string& error) {
    std::ifstream in;
    const std::optional<std::uint64_t> size = OpenSized(in, path, error);
    if (!size) {
        return std::nullopt;
    }
    auto readAt = [&in](std::uint64_t at, std::span<std::byte> to) {
        in.seekg(static_cast<std::streamoff>(at));
        in.read(reinterpret_cast<char*>(to.data()), static_cast<std::streamsize>(to.size()));
        // False after a failed seek or a short read. The stream stays failed, which does no harm
        // because the walk gives up at the first false.
        return static_cast<bool>(in);
    };
    return WalkChunks(*size, readAt, path.string(), error);
}

void WavFile::ConvertSamples(std::span<const std::byte> data, int bits, std::span<std::int16_t> out) {
    if (bits == 8) {
        // Front to back: out[i] covers bytes 2i and 2i+1, never a byte of data after data[i] when data
        // sits in out's second half.
        const std::size_t n = std::min(data.size(), out.size());
        for (std::size_t i = 0; i < n; ++i) {
            // Taken into a local before out[i] is written, since the two can overlap in place:
            // with 4 samples, data[3] is byte 7 of `out`, and out[3] covers bytes 6 and 7.
            const auto byte = static_cast<int>(data[i]);
            // Stored 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes
            // 0 and 255 becomes 32512.
            out[i] = static_cast<std::int16_t>((byte - 128) << 8);
        }
        return;
    }
    const std::size_t n = std::min(data.size() / 2, out.size());
    // memmove, because `out` may start at the same address as `data`. An odd byte at the end has
    // been left out of `n`.
    std::memmove(out.data(), data.data(), n * 2);
    if constexpr (std::endian::native == std::endian::big) {
        for (std::int16_t& s : out.first(n)) {
            const auto u = static_cast<std::uint16_t>(s);
            // The bytes were moved as stored, little-endian, so a big-endian machine swaps each
            // pair afterwards: 0x3412 becomes 0x1234.
            s = static_cast<std::int16_t>((u >> 8) | (u << 8));
        }
    }
}

bool WavFile::Write(const std::filesystem::path& path, const PcmBuffer& pcm) {
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    const Format format{kFormatPcm, static_cast<std::uint16_t>(pcm.channels),
                        static_cast<std::uint32_t>(pcm.sampleRate),
                        static_cast<std::uint16_t>(pcm.channels * 2), 16};
    std::vector<char> out = WavStart(format, {}, {}, dataBytes);
    for (std::int16_t s : pcm.samples) {
        PutU16(out, static_cast<std::uint16_t>(s));
    }
    return WriteBytes(path, out);
}

bool WavFile::WriteImaAdpcm(const std::filesystem::path& path, const PcmBuffer& pcm) {
    const int blockBytes = ImaAdpcm::kBlockBytesPerChannel * pcm.channels;
    const std::vector<std::byte> data = ImaAdpcm::Encode(pcm.samples, pcm.channels, blockBytes);
    const Format format{kFormatImaAdpcm, static_cast<std::uint16_t>(pcm.channels),
                        static_cast<std::uint32_t>(pcm.sampleRate), static_cast<std::uint16_t>(blockBytes),
                        4};
    // The fmt chunk's extension: its size, then the frames of a block. The fact chunk: the sound's
    // frames, since the last block is padded.
    std::vector<char> extra;
    PutU16(extra, 2);
    PutU16(extra, static_cast<std::uint16_t>(ImaAdpcm::FramesInBlock(blockBytes, pcm.channels)));
    std::vector<char> fact;
    PutTag(fact, "fact");
    PutU32(fact, 4);
    PutU32(fact, static_cast<std::uint32_t>(pcm.frames()));
    std::vector<char> out = WavStart(format, extra, fact, static_cast<std::uint32_t>(data.size()));
    const auto* bytes = reinterpret_cast<const char*>(data.data());
    out.insert(out.end(), bytes, bytes + data.size());
    return WriteBytes(path, out);
}

bool WavFile::Write(const std::filesystem::path& path, std::span<const float> samples, int sampleRate,
                    int channels) {
    return Write(path, ToPcm(samples, sampleRate, channels));
}

PcmBuffer WavFile::ToPcm(std::span<const float> samples, int sampleRate, int channels) {
    PcmBuffer pcm;
    pcm.sampleRate = sampleRate;
    pcm.channels = channels;
    pcm.samples.resize(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float clipped = std::clamp(samples[i], -1.0f, 1.0f);
        pcm.samples[i] = static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
    }
    return pcm;
}

} // namespace engine
