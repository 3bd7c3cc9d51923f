// WAV files: what is read, whole or streamed from the header's layout, and one clear line for every way a
// file can be wrong.

#include "engine/audio/wav_file.hpp"
#include "engine/audio/wav_stream.hpp"

#include <gtest/gtest.h>

#include "scratch.hpp"
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::PcmBuffer;
using engine::WavFile;
using engine::WavLayout;
using engine::WavStream;

// Builds RIFF files chunk by chunk.
class Riff {
public:
    // The defaults give a header that parses; the error cases pass another magic or form to spoil
    // one id and keep the rest of the layout.
    explicit Riff(const char* form = "WAVE", const char* magic = "RIFF") {
        Text(magic);
        U32(0); // patched by bytes()
        Text(form);
    }
    // A `claimedSize` of 0 or more goes into the size field in place of the body's real size,
    // while the body is written unchanged. That is how a 4-byte data chunk can claim 1000 bytes
    // and run past the end of the file. Returning the builder lets chunks be chained in file
    // order.
    Riff& Chunk(const char* id, const std::vector<std::uint8_t>& body, std::int64_t claimedSize = -1) {
        Text(id);
        U32(static_cast<std::uint32_t>(claimedSize >= 0 ? claimedSize
                                                        : static_cast<std::int64_t>(body.size())));
        bytes_.insert(bytes_.end(), body.begin(), body.end());
        // RIFF chunks start at even offsets, so an odd body gets one zero byte that its size field
        // does not count: {1, 2, 3} is written with size 3 and takes 4 bytes. A chunk with a
        // claimed size gets no padding, so its body is exactly what was passed.
        if (body.size() % 2 == 1 && claimedSize < 0) {
            bytes_.push_back(0);
        }
        return *this;
    }
    // `subFormat` is written only for the extensible tag 0xFFFE; with other tags the body is the
    // plain 16 bytes and the argument has no effect.
    Riff& Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                 std::uint16_t subFormat = 0) {
        std::vector<std::uint8_t> body;
        Put16(body, tag);
        Put16(body, channels);
        Put32(body, rate);
        Put32(body, rate * channels * bits / 8);
        // The bytes in one frame, in whole bytes: stereo 16-bit gives 2 * 16 / 8 = 4. For mono
        // 4-bit samples the division gives 4 / 8 = 0, and the error case about ADPCM blocks of 0
        // bytes depends on that.
        Put16(body, static_cast<std::uint16_t>(channels * bits / 8));
        Put16(body, bits);
        if (tag == 0xFFFE) {
            // The count of extension bytes that follow: 2 for the valid bits, 4 for the channel
            // mask and 16 for the GUID, whose first two bytes are the sub-format.
            Put16(body, 22);
            Put16(body, bits);
            Put32(body, 0);
            Put16(body, subFormat);
            body.insert(body.end(), 14, 0); // the rest of the GUID
        }
        return Chunk("fmt ", body);
    }
    // IMA ADPCM in blocks of `blockBytes`.
    Riff& AdpcmFormat(std::uint16_t channels, std::uint16_t blockBytes) {
        std::vector<std::uint8_t> body;
        Put16(body, 0x11);
        Put16(body, channels);
        // The rate is fixed because the layout tests expect 22050 of every case, ADPCM or not.
        Put32(body, 22050);
        // Two samples to a byte, leaving the block headers out of the count, so this is an
        // approximate byte rate.
        Put32(body, 22050 / 2 * channels);
        Put16(body, blockBytes);
        Put16(body, 4);
        // Two extension bytes follow, holding the samples per block.
        Put16(body, 2);
        // Each channel has a 4-byte header that carries one whole sample, and every byte after the
        // headers holds two more. Mono blocks of 8 bytes give 1 + 4 * 2 = 9, and stereo blocks of
        // 16 give 1 + 8 * 2 / 2 = 9 for each channel.
        Put16(body, static_cast<std::uint16_t>(1 + (blockBytes - 4 * channels) * 2 / channels));
        return Chunk("fmt ", body);
    }
    // Each call builds a new copy, so one const case can be both parsed from memory and written to
    // disk.
    std::vector<std::byte> bytes() const {
        std::vector<std::byte> out;
        for (std::uint8_t b : bytes_) {
            out.push_back(static_cast<std::byte>(b));
        }
        return out;
    }

    // Low byte first, as RIFF stores numbers: 0x0102 becomes 02 01. Public and static because
    // Samples16 builds chunk bodies with it too.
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
    // Copies exactly four characters, so shorter ids must be padded with a space, as in "fmt " and
    // "AVI ".
    void Text(const char* s) { bytes_.insert(bytes_.end(), s, s + 4); }
    void U32(std::uint32_t x) { Put32(bytes_, x); }
    std::vector<std::uint8_t> bytes_;
};

// The cast to unsigned keeps the two's complement bits, so -1 is stored as FF FF.
std::vector<std::uint8_t> Samples16(std::initializer_list<std::int16_t> samples) {
    std::vector<std::uint8_t> body;
    for (std::int16_t s : samples) {
        Riff::Put16(body, static_cast<std::uint16_t>(s));
    }
    return body;
}

// The path is only the label that error messages start with; the bytes come from memory and no
// such file is opened.
std::optional<PcmBuffer> Parse(const Riff& riff, std::string& error) {
    const std::vector<std::byte> bytes = riff.bytes();
    return WavFile::Parse(bytes, "audio/test.wav", error);
}

// A second call with the same name overwrites the file, so each case must finish with its file
// before the next is written. The temporary stream closes at the end of its statement, so the
// bytes are on disk before the path is returned.
std::filesystem::path WriteFile(const Riff& riff, const char* name = "test.wav") {
    const std::filesystem::path file = test::ScratchDir() / name;
    const std::vector<std::byte> bytes = riff.bytes();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

// One IMA ADPCM block for one channel that starts at 0 with the smallest step: nibbles 7 7 F 0 8 4 1 2,
// whose decoding the format's tables fix (sox decodes them the same): each step adds an eighth of the step,
// and the step, a half and a quarter for the nibble's bits 4, 2, 1 (bit 8 subtracts); the step index moves
// by -1, -1, -1, -1, 2, 4, 6, 8 for the low three bits.
const std::vector<std::uint8_t> kAdpcmHeader = {0, 0, 0, 0};
// The low nibble of each byte is decoded first: 0x77 is 7 7, 0x0F is F 0, 0x48 is 8 4 and 0x21 is
// 1 2.
const std::vector<std::uint8_t> kAdpcmRun = {0x77, 0x0F, 0x48, 0x21};
// The first value is the header's own sample, then comes one for each nibble. At step 7, nibble 7
// adds 0 + 7 + 3 + 1 = 11, each part rounded down. The index moves up 8 to step 16, where 7 adds 2
// + 16 + 8 + 4 = 30, giving 41. At step 34, F subtracts 4 + 34 + 17 + 8 = 63, giving -22.
const std::vector<std::int16_t> kAdpcmDecoded = {0, 11, 41, -22, -13, -21, 46, 73, 114};

std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// `samples` is what the reader must return, interleaved by channel, so its size divided by
// `channels` is the expected number of frames.
struct LayoutCase {
    const char* what;
    Riff riff;
    int channels;
    std::vector<std::int16_t> samples;
};

// Both the whole read and the streamed read are tested on this table, so a layout added here is
// checked both ways. 8-bit samples are unsigned around 128 and widened by 8 bits: 255 becomes 127
// * 256 = 32512 and 0 becomes -32768.
std::vector<LayoutCase> EveryKnownLayout() {
    // In the stereo ADPCM case the second channel stays at 100 because its nibbles are all 0: at
    // the smallest step, 7, an eighth rounds down to nothing. In the fact chunk case the block
    // could hold 9 frames, but only the 5 it states are expected.
    return {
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
        {"a chunk after the data is not samples",
         Riff().Format(1, 1, 22050, 16).Chunk("data", Samples16({5, 6})).Chunk("LIST", {1, 2, 3, 4}),
         1,
         {5, 6}},
        {"8-bit stereo, odd-sized",
         Riff().Format(1, 2, 22050, 8).Chunk("data", {0, 255, 128, 129, 1}),
         2,
         {-32768, 127 << 8, 0, 1 << 8}},
        {"IMA ADPCM, one block", Riff().AdpcmFormat(1, 8).Chunk("data", Join({kAdpcmHeader, kAdpcmRun})), 1,
         kAdpcmDecoded},
        {"IMA ADPCM, each block on its own, the last cut short to its header",
         Riff().AdpcmFormat(1, 8).Chunk("data", Join({kAdpcmHeader, kAdpcmRun, {0xE8, 0x03, 0, 0, 0x77}})), 1,
         [] {
             // The second block's header holds 0xE8 0x03, which is 1000, and this sample counts
             // even though the block is cut short. The single byte after the header adds none, so
             // 9 + 1 = 10 samples are expected.
             auto both = kAdpcmDecoded;
             both.push_back(1000);
             return both;
         }()},
        {"IMA ADPCM, the fact chunk says how much of the last block is sound",
         Riff().AdpcmFormat(1, 8).Chunk("fact", {5, 0, 0, 0}).Chunk("data", Join({kAdpcmHeader, kAdpcmRun})),
         1,
         {0, 11, 41, -22, -13}},
        {"IMA ADPCM stereo: a run of each channel in turn",
         Riff().AdpcmFormat(2, 16).Chunk("data",
                                         Join({kAdpcmHeader, {100, 0, 0, 0}, kAdpcmRun, {0, 0, 0, 0}})),
         2,
         {0, 100, 11, 100, 41, 100, -22, 100, -13, 100, -21, 100, 46, 100, 73, 100, 114, 100}},
    };
}

TEST(WavFileTest, ReadsIntegerPcmAndImaAdpcmInEveryLayoutItKnows) {
    for (const LayoutCase& c : EveryKnownLayout()) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto pcm = Parse(c.riff, error);
        ASSERT_TRUE(pcm) << error;
        EXPECT_EQ(pcm->sampleRate, 22050);
        EXPECT_EQ(pcm->channels, c.channels);
        EXPECT_EQ(pcm->samples, c.samples);
    }
}

// A streamed clip knows its file from the header alone and reads the same samples as a whole read, from
// any frame, however many frames it asks for at a time.
TEST(WavFileTest, AStreamReadsWhatAWholeReadReadsFromAnyFrame) {
    for (const LayoutCase& c : EveryKnownLayout()) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file = WriteFile(c.riff);
        std::string error;
        const std::optional<WavLayout> layout = WavFile::ReadLayout(file, error);
        ASSERT_TRUE(layout) << error;
        EXPECT_EQ(layout->sampleRate, 22050);
        EXPECT_EQ(layout->channels, c.channels);
        const auto frames = static_cast<std::int64_t>(c.samples.size()) / c.channels;
        // The count must already be right before any sample is decoded, including for a dropped
        // half frame, a cut block and a fact chunk.
        EXPECT_EQ(layout->frames, frames);

        WavStream stream;
        ASSERT_TRUE(stream.Open(file, *layout));
        // The end itself is included: seeking to `frames` must succeed and then read nothing.
        for (std::int64_t from = 0; from <= frames; ++from) {
            ASSERT_TRUE(stream.Seek(from));
            std::vector<std::int16_t> read;
            // The buffer's size is counted in samples while Read returns frames. With room for one
            // frame, a result above 0 means the whole piece was filled and can be appended.
            std::vector<std::int16_t> piece(static_cast<std::size_t>(c.channels)); // a frame at a time
            while (stream.Read(piece) > 0) {
                read.insert(read.end(), piece.begin(), piece.end());
            }
            EXPECT_EQ(read, std::vector<std::int16_t>(c.samples.begin() + from * c.channels, c.samples.end()))
                << "from frame " << from;
            EXPECT_EQ(stream.position(), frames);
        }
        // Asked for more than is left: what is left.
        stream.Seek(0);
        // Eight samples more than the file holds, which is eight extra frames in mono and four in
        // stereo.
        std::vector<std::int16_t> room(c.samples.size() + 8, 99);
        EXPECT_EQ(stream.Read(room), frames);
        EXPECT_EQ(std::vector<std::int16_t>(room.begin(), room.begin() + static_cast<long>(c.samples.size())),
                  c.samples);
        // At the end, reading again gives 0 each time rather than starting over.
        EXPECT_EQ(stream.Read(room), 0);
    }
}

TEST(WavFileTest, NamesTheFileAndTheProblem) {
    struct Case {
        Riff riff;
        const char* problem;
    };
    const auto data = Samples16({1, 2});
    // The first two files have no chunks at all, so they also show that the outer header is
    // reported ahead of a missing fmt chunk.
    const std::vector<Case> cases = {
        {Riff("WAVE", "RIFX"), "not a WAV file (no RIFF header)"},
        {Riff("AVI "), "not a WAV file (the RIFF form is not WAVE)"},
        {Riff().Chunk("data", data), "no fmt chunk"},
        {Riff().Format(1, 1, 22050, 16), "no data chunk"},
        {Riff().Format(1, 1, 22050, 16).Chunk("data", data, 1000),
         "the data chunk runs past the end of the file"},
        {Riff().Chunk("fmt ", {1, 0, 1, 0}), "the fmt chunk is too short"},
        {Riff().Format(3, 1, 22050, 32).Chunk("data", data),
         "unsupported sample format 3 (integer PCM and IMA ADPCM are read)"},
        {Riff().Format(0x11, 1, 22050, 8).Chunk("data", data), "IMA ADPCM with 8-bit samples (4 are read)"},
        {Riff().Format(0x11, 1, 22050, 4).Chunk("data", data), "IMA ADPCM blocks of 0 bytes hold no samples"},
        {Riff().Format(0xFFFE, 1, 22050, 32, 3).Chunk("data", data), "unsupported sample format 3"},
        {Riff().Format(1, 1, 22050, 24).Chunk("data", data), "unsupported 24-bit samples"},
        {Riff().Format(1, 6, 22050, 16).Chunk("data", data), "unsupported channel count 6"},
        {Riff().Format(1, 1, 0, 16).Chunk("data", data), "bad sample rate 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        std::string error;
        EXPECT_FALSE(Parse(c.riff, error));
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the file's label.
        EXPECT_EQ(error.rfind("audio/test.wav: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        // The header read walks the same chunks and says the same.
        const std::filesystem::path file = WriteFile(c.riff);
        std::string headerError;
        EXPECT_FALSE(WavFile::ReadLayout(file, headerError));
        // Only the label may differ: the in-memory name is cut off and the real path put in its
        // place, and the rest must match to the letter.
        EXPECT_EQ(headerError, file.string() + error.substr(std::string("audio/test.wav").size()));
    }
    std::string error;
    EXPECT_FALSE(WavFile::Parse({}, "empty.wav", error));
    EXPECT_EQ(error, "empty.wav: not a WAV file (no RIFF header)");
    const std::filesystem::path empty = test::ScratchDir() / "empty.wav";
    // Creates a file of zero bytes, which must be reported as having no RIFF header, unlike a
    // missing file, which cannot be opened.
    std::ofstream(empty).close();
    EXPECT_FALSE(WavFile::ReadLayout(empty, error));
    EXPECT_EQ(error, empty.string() + ": not a WAV file (no RIFF header)");
    EXPECT_FALSE(WavFile::ReadLayout(test::ScratchDir() / "missing.wav", error));
    EXPECT_EQ(error, (test::ScratchDir() / "missing.wav").string() + ": cannot be opened");
}

TEST(WavFileTest, WritesWhatItReadsBack) {
    const std::filesystem::path file = test::ScratchDir() / "written.wav";
    // Six samples in two channels make 3 frames, hence the 3 / 48000 seconds below; both 16-bit
    // extremes must survive unchanged.
    const PcmBuffer pcm{48000, 2, {0, -1, 32767, -32768, 12345, -12345}};
    ASSERT_TRUE(WavFile::Write(file, pcm));
    std::string error;
    const auto read = WavFile::Read(file, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->sampleRate, 48000);
    EXPECT_EQ(read->channels, 2);
    EXPECT_EQ(read->samples, pcm.samples);
    EXPECT_DOUBLE_EQ(read->seconds(), 3.0 / 48000.0);

    // Floats are scaled by 32767 and rounded, so 0.5 gives 16383.5 and then 16384, and -1 gives
    // -32767 rather than -32768. The 2.0 is out of range and must clamp to 32767 instead of
    // wrapping.
    const std::vector<float> floats{0.0f, 0.5f, -1.0f, 2.0f};
    ASSERT_TRUE(WavFile::Write(file, floats, 44100));
    EXPECT_EQ(WavFile::Read(file, error)->samples, (std::vector<std::int16_t>{0, 16384, -32767, 32767}));
    // Removed so that the next read of the same path meets a missing file.
    std::filesystem::remove(file);

    EXPECT_FALSE(WavFile::Read(file, error));
    EXPECT_NE(error.find("written.wav: cannot be opened"), std::string::npos) << error;
}

} // namespace
