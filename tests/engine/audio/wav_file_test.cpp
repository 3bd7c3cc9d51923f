// WAV files: what is read, and one clear line for every way a file can be wrong.

#include "engine/audio/wav_file.hpp"

#include <gtest/gtest.h>

#include "scratch.hpp"
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::PcmBuffer;
using engine::WavFile;

// Builds RIFF files chunk by chunk.
class Riff {
public:
    explicit Riff(const char* form = "WAVE", const char* magic = "RIFF") {
        Text(magic);
        U32(0); // patched by bytes()
        Text(form);
    }
    Riff& Chunk(const char* id, const std::vector<std::uint8_t>& body, std::int64_t claimedSize = -1) {
        Text(id);
        U32(static_cast<std::uint32_t>(claimedSize >= 0 ? claimedSize
                                                        : static_cast<std::int64_t>(body.size())));
        bytes_.insert(bytes_.end(), body.begin(), body.end());
        if (body.size() % 2 == 1 && claimedSize < 0) {
            bytes_.push_back(0);
        }
        return *this;
    }
    Riff& Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                 std::uint16_t subFormat = 0) {
        std::vector<std::uint8_t> body;
        Put16(body, tag);
        Put16(body, channels);
        Put32(body, rate);
        Put32(body, rate * channels * bits / 8);
        Put16(body, static_cast<std::uint16_t>(channels * bits / 8));
        Put16(body, bits);
        if (tag == 0xFFFE) {
            Put16(body, 22);
            Put16(body, bits);
            Put32(body, 0);
            Put16(body, subFormat);
            body.insert(body.end(), 14, 0); // the rest of the GUID
        }
        return Chunk("fmt ", body);
    }
    std::vector<std::byte> bytes() const {
        std::vector<std::byte> out;
        for (std::uint8_t b : bytes_) {
            out.push_back(static_cast<std::byte>(b));
        }
        return out;
    }

    static void Put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
        v.push_back(x & 0xFF);
        v.push_back(x >> 8);
    }
    static void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
        for (int i = 0; i < 4; ++i) {
            v.push_back((x >> (8 * i)) & 0xFF);
        }
    }

private:
    void Text(const char* s) { bytes_.insert(bytes_.end(), s, s + 4); }
    void U32(std::uint32_t x) { Put32(bytes_, x); }
    std::vector<std::uint8_t> bytes_;
};

std::vector<std::uint8_t> Samples16(std::initializer_list<std::int16_t> samples) {
    std::vector<std::uint8_t> body;
    for (std::int16_t s : samples) {
        Riff::Put16(body, static_cast<std::uint16_t>(s));
    }
    return body;
}

std::optional<PcmBuffer> Parse(const Riff& riff, std::string& error) {
    const std::vector<std::byte> bytes = riff.bytes();
    return WavFile::Parse(bytes, "audio/test.wav", error);
}

TEST(WavFileTest, ReadsIntegerPcmInEveryLayoutItKnows) {
    struct Case {
        const char* what;
        Riff riff;
        int channels;
        std::vector<std::int16_t> samples;
    };
    const std::vector<Case> cases = {
        {"mono 16-bit",
         Riff().Format(1, 1, 22050, 16).Chunk("data", Samples16({0, 1000, -32768, 32767})),
         1,
         {0, 1000, -32768, 32767}},
        {"stereo 16-bit",
         Riff().Format(1, 2, 22050, 16).Chunk("data", Samples16({1, -1, 2, -2})),
         2,
         {1, -1, 2, -2}},
        {"8-bit, offset by 128",
         Riff().Format(1, 1, 22050, 8).Chunk("data", {128, 255, 0}),
         1,
         {0, 127 << 8, -32768}},
        {"extensible with a PCM sub-format",
         Riff().Format(0xFFFE, 1, 22050, 16, 1).Chunk("data", Samples16({7})),
         1,
         {7}},
        {"other chunks first, odd-sized and padded",
         Riff().Chunk("LIST", {1, 2, 3}).Format(1, 1, 22050, 16).Chunk("data", Samples16({5, 6})),
         1,
         {5, 6}},
        {"a half frame at the end is dropped",
         Riff().Format(1, 2, 22050, 16).Chunk("data", Samples16({1, 2, 3})),
         2,
         {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto pcm = Parse(c.riff, error);
        ASSERT_TRUE(pcm) << error;
        EXPECT_EQ(pcm->sampleRate, 22050);
        EXPECT_EQ(pcm->channels, c.channels);
        EXPECT_EQ(pcm->samples, c.samples);
    }
}

TEST(WavFileTest, NamesTheFileAndTheProblem) {
    struct Case {
        Riff riff;
        const char* problem;
    };
    const auto data = Samples16({1, 2});
    const std::vector<Case> cases = {
        {Riff("WAVE", "RIFX"), "not a WAV file (no RIFF header)"},
        {Riff("AVI "), "not a WAV file (the RIFF form is not WAVE)"},
        {Riff().Chunk("data", data), "no fmt chunk"},
        {Riff().Format(1, 1, 22050, 16), "no data chunk"},
        {Riff().Format(1, 1, 22050, 16).Chunk("data", data, 1000),
         "the data chunk runs past the end of the file"},
        {Riff().Chunk("fmt ", {1, 0, 1, 0}), "the fmt chunk is too short"},
        {Riff().Format(3, 1, 22050, 32).Chunk("data", data),
         "unsupported sample format 3 (only integer PCM is read)"},
        {Riff().Format(0xFFFE, 1, 22050, 32, 3).Chunk("data", data), "unsupported sample format 3"},
        {Riff().Format(1, 1, 22050, 24).Chunk("data", data), "unsupported 24-bit samples"},
        {Riff().Format(1, 6, 22050, 16).Chunk("data", data), "unsupported channel count 6"},
        {Riff().Format(1, 1, 0, 16).Chunk("data", data), "bad sample rate 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        std::string error;
        EXPECT_FALSE(Parse(c.riff, error));
        EXPECT_EQ(error.rfind("audio/test.wav: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(WavFile::Parse({}, "empty.wav", error));
    EXPECT_EQ(error, "empty.wav: not a WAV file (no RIFF header)");
}

TEST(WavFileTest, WritesWhatItReadsBack) {
    const std::filesystem::path file = test::ScratchDir() / "written.wav";
    const PcmBuffer pcm{48000, 2, {0, -1, 32767, -32768, 12345, -12345}};
    ASSERT_TRUE(WavFile::Write(file, pcm));
    std::string error;
    const auto read = WavFile::Read(file, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->sampleRate, 48000);
    EXPECT_EQ(read->channels, 2);
    EXPECT_EQ(read->samples, pcm.samples);
    EXPECT_DOUBLE_EQ(read->seconds(), 3.0 / 48000.0);

    const std::vector<float> floats{0.0f, 0.5f, -1.0f, 2.0f};
    ASSERT_TRUE(WavFile::Write(file, floats, 44100));
    EXPECT_EQ(WavFile::Read(file, error)->samples, (std::vector<std::int16_t>{0, 16384, -32767, 32767}));
    std::filesystem::remove(file);

    EXPECT_FALSE(WavFile::Read(file, error));
    EXPECT_NE(error.find("written.wav: cannot be opened"), std::string::npos) << error;
}

} // namespace
