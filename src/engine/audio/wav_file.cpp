#include "engine/audio/wav_file.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Little-endian fields of a chunk's bytes, in order.
class Reader {
public:
    explicit Reader(std::span<const std::byte> bytes) : bytes_(bytes) {}
    std::uint32_t U32() {
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes_.data() + pos_);
        pos_ += 4;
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
    std::uint16_t bits = 0;
};

// The fmt chunk's fields that are read: the plain ones and an extensible format's sub-format.
constexpr std::size_t kLongestFormat = 26;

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
    r.U16(); // block align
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
    if (format.tag != kFormatPcm) {
        error = Problem(name, "unsupported sample format " + std::to_string(format.tag) +
                                  " (only integer PCM is read)");
        return false;
    }
    if (format.bits != 8 && format.bits != 16) {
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
    std::uint64_t at = 12;
    while (size - at >= 8 && !(format && dataOffset)) {
        if (!readAt(at, header)) {
            error = Problem(name, "cannot be read");
            return std::nullopt;
        }
        at += 8;
        const bool isFormat = IsTag(header, "fmt ");
        const bool isData = IsTag(header, "data");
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
    // A part frame at the end is dropped.
    layout.frames = static_cast<std::int64_t>(dataSize / static_cast<std::uint64_t>(layout.frameBytes()));
    return layout;
}

void PutU32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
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
    const auto size = static_cast<std::uint64_t>(std::max<std::streamoff>(in.tellg(), 0));
    in.seekg(0, std::ios::beg);
    return size;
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
            const auto byte = static_cast<int>(data[i]);
            out[i] = static_cast<std::int16_t>((byte - 128) << 8);
        }
        return;
    }
    const std::size_t n = std::min(data.size() / 2, out.size());
    // A file without samples leaves `out` without storage, which memmove may not be given.
    if (n > 0) {
        std::memmove(out.data(), data.data(), n * 2);
    }
    if constexpr (std::endian::native == std::endian::big) {
        for (std::int16_t& s : out.first(n)) {
            const auto u = static_cast<std::uint16_t>(s);
            s = static_cast<std::int16_t>((u >> 8) | (u << 8));
        }
    }
}

bool WavFile::Write(const std::filesystem::path& path, const PcmBuffer& pcm) {
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, static_cast<std::uint16_t>(pcm.channels));
    PutU32(out, static_cast<std::uint32_t>(pcm.sampleRate));
    PutU32(out, static_cast<std::uint32_t>(pcm.sampleRate * pcm.channels * 2));
    PutU16(out, static_cast<std::uint16_t>(pcm.channels * 2));
    PutU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutU32(out, dataBytes);
    for (std::int16_t s : pcm.samples) {
        PutU16(out, static_cast<std::uint16_t>(s));
    }
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

bool WavFile::Write(const std::filesystem::path& path, std::span<const float> samples, int sampleRate,
                    int channels) {
    PcmBuffer pcm;
    pcm.sampleRate = sampleRate;
    pcm.channels = channels;
    pcm.samples.resize(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float clipped = std::clamp(samples[i], -1.0f, 1.0f);
        pcm.samples[i] = static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
    }
    return Write(path, pcm);
}

} // namespace engine
