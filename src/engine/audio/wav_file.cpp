#include "engine/audio/wav_file.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

class Reader {
public:
    explicit Reader(std::span<const std::byte> bytes) : bytes_(bytes) {}
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool Tag(const char (&tag)[5]) {
        if (remaining() < 4 || std::memcmp(bytes_.data() + pos_, tag, 4) != 0) {
            return false;
        }
        pos_ += 4;
        return true;
    }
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
    std::span<const std::byte> Take(std::size_t n) {
        auto s = bytes_.subspan(pos_, n);
        pos_ += n;
        return s;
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
    if (f.tag == kFormatExtensible && chunk.size() >= 26) {
        r.U16();         // extension size
        r.U16();         // valid bits
        r.U32();         // channel mask
        f.tag = r.U16(); // the first two bytes of the sub-format GUID
    }
    return true;
}

std::vector<std::int16_t> Convert(std::span<const std::byte> data, int bits) {
    std::vector<std::int16_t> out;
    if (bits == 8) {
        out.resize(data.size());
        for (std::size_t i = 0; i < data.size(); ++i) {
            out[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) << 8);
        }
    } else {
        out.resize(data.size() / 2);
        std::memcpy(out.data(), data.data(), out.size() * 2);
        if constexpr (std::endian::native == std::endian::big) {
            for (std::int16_t& s : out) {
                const auto u = static_cast<std::uint16_t>(s);
                s = static_cast<std::int16_t>((u >> 8) | (u << 8));
            }
        }
    }
    return out;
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

} // namespace

std::optional<PcmBuffer> WavFile::Parse(std::span<const std::byte> bytes, std::string_view name,
                                        std::string& error) {
    Reader r(bytes);
    if (!r.Tag("RIFF") || r.remaining() < 4) {
        error = Problem(name, "not a WAV file (no RIFF header)");
        return std::nullopt;
    }
    r.U32(); // RIFF size: many writers get it wrong, so the chunks themselves are trusted
    if (!r.Tag("WAVE")) {
        error = Problem(name, "not a WAV file (the RIFF form is not WAVE)");
        return std::nullopt;
    }

    std::optional<Format> format;
    std::optional<std::span<const std::byte>> data;
    while (r.remaining() >= 8 && !(format && data)) {
        const bool isFormat = r.Tag("fmt ");
        const bool isData = !isFormat && r.Tag("data");
        if (!isFormat && !isData) {
            r.Take(4); // another chunk's id
        }
        const std::uint32_t size = r.U32();
        if (size > r.remaining()) {
            error = Problem(name, std::string(isData     ? "the data"
                                              : isFormat ? "the fmt"
                                                         : "a") +
                                      " chunk runs past the end of the file");
            return std::nullopt;
        }
        std::span<const std::byte> chunk = r.Take(size);
        if (size % 2 == 1 && r.remaining() > 0) {
            r.Take(1); // chunks are padded to an even size
        }
        if (isFormat) {
            Format f;
            if (!ReadFormat(chunk, f)) {
                error = Problem(name, "the fmt chunk is too short");
                return std::nullopt;
            }
            format = f;
        } else if (isData) {
            data = chunk;
        }
    }
    if (!format) {
        error = Problem(name, "no fmt chunk");
        return std::nullopt;
    }
    if (!data) {
        error = Problem(name, "no data chunk");
        return std::nullopt;
    }
    if (format->tag != kFormatPcm) {
        error = Problem(name, "unsupported sample format " + std::to_string(format->tag) +
                                  " (only integer PCM is read)");
        return std::nullopt;
    }
    if (format->bits != 8 && format->bits != 16) {
        error = Problem(name, "unsupported " + std::to_string(format->bits) +
                                  "-bit samples (8 or 16 bits are read)");
        return std::nullopt;
    }
    if (format->channels != 1 && format->channels != 2) {
        error = Problem(name, "unsupported channel count " + std::to_string(format->channels) +
                                  " (mono or stereo are read)");
        return std::nullopt;
    }
    if (format->sampleRate == 0 || format->sampleRate > 384000) {
        error = Problem(name, "bad sample rate " + std::to_string(format->sampleRate));
        return std::nullopt;
    }

    PcmBuffer pcm;
    pcm.sampleRate = static_cast<int>(format->sampleRate);
    pcm.channels = format->channels;
    const std::size_t frameBytes = static_cast<std::size_t>(format->channels) * (format->bits / 8);
    pcm.samples = Convert(data->first(data->size() - data->size() % frameBytes), format->bits);
    return pcm;
}

std::optional<PcmBuffer> WavFile::Read(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be opened";
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    std::vector<char> bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0, std::ios::beg);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    return Parse(std::as_bytes(std::span<const char>(bytes)), path.string(), error);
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
