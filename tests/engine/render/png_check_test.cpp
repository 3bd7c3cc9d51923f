// Every picture's chunks are walked before the decoder sees the file. One flipped bit in a chunk's length
// sent the decoder reading past the end of the file for good; now each damaged copy of a shipped picture
// below is refused with what is wrong and where, and every shipped picture still decodes.

#include "engine/core/log.hpp"
#include "engine/render/image_store.hpp"
#include "engine/render/png_check.hpp"
#include "engine/render/png_decoder.hpp"
#include "engine/render/png_header.hpp"

#include <gtest/gtest.h>

#include "scratch.hpp"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// SEASONS_SOURCE_DIR is a string the build supplies, so the tests read pictures from the source
// tree whatever folder they are run from.
const fs::path kShippedArt = fs::path(SEASONS_SOURCE_DIR) / "content" / "art";

// A file that cannot be opened gives an empty result rather than an error. The stream buffer
// iterators copy raw bytes, whitespace included, and binary mode keeps line endings as they are.
Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are on file before the
// caller reads it back.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// PNG stores its numbers with the highest byte first. The bytes are widened to 32 unsigned bits
// before shifting, because 0x80 << 24 would not fit an int. The caller makes sure that four bytes
// are there.
std::uint32_t Get32(const Bytes& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        // The shift goes 24, 16, 8, 0: 65535 is stored as 0, 0, 255, 255.
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    }
}

// The type starts at `at` + 4, the data at `at` + 8 and the CRC at `at` + 8 + `length`. `length`
// counts the data alone, so a chunk takes 12 bytes more than that.
struct Chunk {
    std::string type;
    std::size_t at; // of its length field
    std::uint32_t length;
};

// The chunks of a well-formed PNG, in order.
std::vector<Chunk> Chunks(const Bytes& b) {
    std::vector<Chunk> chunks;
    // The first 8 bytes are the signature. Asking for 12 more bytes keeps the length and type
    // reads inside the file, and makes an empty file give no chunks.
    for (std::size_t at = 8; at + 12 <= b.size();) {
        const std::uint32_t length = Get32(b, at);
        chunks.push_back({std::string(b.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                                      b.begin() + static_cast<std::ptrdiff_t>(at) + 8),
                          at, length});
        at += 12 + length;
    }
    return chunks;
}

// The result refers into `chunks`, so the vector has to outlive it.
const Chunk& First(const std::vector<Chunk>& chunks, const std::string& type) {
    for (const Chunk& c : chunks) {
        if (c.type == type) {
            return c;
        }
    }
    // A reference cannot say "none", and an exception makes the running test fail with this text.
    throw std::runtime_error("no " + type + " chunk");
}

// A chunk with its CRC, ready to be put into a file.
Bytes MakeChunk(const std::string& type, const Bytes& data) {
    Bytes c(4, 0);
    Put32(c, 0, static_cast<std::uint32_t>(data.size()));
    c.insert(c.end(), type.begin(), type.end());
    c.insert(c.end(), data.begin(), data.end());
    // Room for the CRC, which covers the type and the data but not the length. With 3 bytes of
    // data the chunk is 15 bytes: the CRC is taken over bytes 4 to 10 and stored at 11.
    c.resize(c.size() + 4);
    Put32(c, c.size() - 4, PngCheck::Crc(std::span(c).subspan(4, 4 + data.size())));
    return c;
}

// Rewrites the CRC of the chunk at `at` after its data was changed on purpose.
void FixCrc(Bytes& b, const Chunk& c) {
    // Position and length come from the undamaged file, so nothing before or inside the chunk may
    // have moved. For IHDR, at byte 8 with 13 bytes of data, this covers bytes 12 to 28 and writes
    // at 29.
    Put32(b, c.at + 8 + c.length, PngCheck::Crc(std::span(b).subspan(c.at + 4, 4 + c.length)));
}

class PngCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The store test counts the recent lines, so lines left by an earlier test must go first.
        Log::ClearRecent();
    }
    const Bytes ui = ReadBytes(kShippedArt / "ui.png");
    // Built from `ui`, which must stay declared above it: members are initialised in the order of
    // their declaration.
    const std::vector<Chunk> chunks = Chunks(ui);
};

TEST_F(PngCheckTest, EveryShippedPictureIsAcceptedAndDecodesToItsHeaderSize) {
    std::vector<fs::path> pictures;
    for (const fs::path& folder : {kShippedArt, fs::path(SEASONS_SOURCE_DIR) / "dist" / "icons"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".png") {
                pictures.push_back(entry.path());
            }
        }
    }
    // Without this, a search that found no pictures would pass, the loop below having nothing to
    // check.
    ASSERT_GT(pictures.size(), 20u);
    for (const fs::path& path : pictures) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(PngCheck::Problem(ReadBytes(path)), "");
        std::string problem;
        DecodedPicture picture = PngDecoder::Load(path, problem);
        // Stops here on failure, since the checks below read through `picture.pixels`.
        ASSERT_TRUE(picture) << problem;
        const auto header = PngHeader::Read(path);
        ASSERT_TRUE(header);
        EXPECT_EQ(picture.pixels->w, header->width);
        EXPECT_EQ(picture.pixels->h, header->height);
        EXPECT_EQ(picture.pixels->format->format, SDL_PIXELFORMAT_ARGB8888);
        picture.Free();
    }
}

TEST_F(PngCheckTest, ADamagedCopyOfAShippedPictureIsRefusedSayingWhatAndWhere) {
    const Chunk& background = First(chunks, "bKGD");
    const Chunk& data = First(chunks, "IDAT");
    const Chunk& end = chunks.back();
    // The cases below rely on this: `end.at` is where the file is cut or added to, and the chunk
    // before it is taken as the last picture data.
    ASSERT_EQ(end.type, "IEND");
    const std::string size = std::to_string(ui.size());
    const auto at = [](const Chunk& c) { return std::to_string(c.at); };

    struct Case {
        std::string name;
        std::function<void(Bytes&)> damage;
        std::string problem;
    };
    // The claimed lengths come from the bKGD chunk's 6 bytes of data. Flipping the lowest bit of
    // the length's first byte adds 2^24, giving 16777222; setting that byte to 0x80 adds 2^31,
    // giving 2147483654.
    const std::vector<Case> cases = {
        {"one bit flipped in the bKGD chunk's length (16,777,222 bytes)",
         [&](Bytes& b) { b[background.at] ^= 0x01; },
         "the bKGD chunk at byte " + at(background) + " claims 16777222 bytes, past the end of the file (" +
             size + " bytes)"},
        {"a length over 2^31", [&](Bytes& b) { b[background.at] = 0x80; },
         "the bKGD chunk at byte " + at(background) + " claims 2147483654 bytes, past the end of the file (" +
             size + " bytes)"},
        {"one bit flipped in the picture data", [&](Bytes& b) { b[data.at + 20] ^= 0x10; },
         "the IDAT chunk at byte " + at(data) + " fails its CRC check"},
        {"cut in the middle of the last chunk of picture data",
         [&](Bytes& b) { b.resize(chunks[chunks.size() - 2].at + 100); },
         "the IDAT chunk at byte " + at(chunks[chunks.size() - 2]) + " claims " +
             std::to_string(chunks[chunks.size() - 2].length) + " bytes, past the end of the file (" +
             std::to_string(chunks[chunks.size() - 2].at + 100) + " bytes)"},
        {"without its IEND chunk", [&](Bytes& b) { b.resize(end.at); },
         "the file ends at byte " + at(end) + ", before its IEND chunk"},
        {"a chunk type that is not letters", [&](Bytes& b) { b[background.at + 5] = '7'; },
         "the chunk at byte " + at(background) + " has no chunk type"},
        {"a signature with one byte changed", [&](Bytes& b) { b[1] = 'Q'; }, "not a PNG picture"},
        {"IHDR not first",
         [&](Bytes& b) {
             // A well-formed chunk with a right CRC, so that its place before IHDR is all that is
             // wrong.
             const Bytes text = MakeChunk("tEXt", {'a', 0, 'b'});
             b.insert(b.begin() + 8, text.begin(), text.end());
         },
         "the first chunk is tEXt, not IHDR"},
        {"a header claiming 65535 x 65535 pixels",
         [&](Bytes& b) {
             // IHDR's data starts at byte 16, after the signature (8), length (4) and type (4):
             // width at 16, height at 20, bit depth at 24.
             Put32(b, 16, 65535);
             Put32(b, 20, 65535);
             // Without a fresh CRC the header would be damaged in two ways, and the message could
             // be about the CRC instead of the size.
             FixCrc(b, chunks[0]);
         },
         "65535 x 65535 pixels, more than the 8192 x 8192 a picture may have"},
        {"a bit depth PNG does not have",
         [&](Bytes& b) {
             b[24] = 3;
             FixCrc(b, chunks[0]);
         },
         "the IHDR chunk gives colour type 6 at 3 bits, which PNG does not have"},
        {"picture data split by another chunk",
         [&](Bytes& b) {
             const Bytes text = MakeChunk("tEXt", {'a', 0, 'b'});
             // Splitting needs `chunks[3]` to be an IDAT with another before it. The inserted
             // chunk is 12 + 3 bytes long, hence the 15 added to the position expected below.
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(chunks[3].at), text.begin(), text.end());
         },
         "the IDAT chunk at byte " + std::to_string(chunks[3].at + 15) +
             " follows other chunks after the picture data"},
        {"more compressed text than a picture may carry",
         [&](Bytes& b) {
             Bytes all;
             for (int i = 0; i < 3; ++i) {
                 // Three times 30000 makes the 90000 compressed bytes; the other 6 in the total
                 // match the bKGD chunk's data.
                 const Bytes text = MakeChunk("zTXt", Bytes(30000, 'x'));
                 all.insert(all.end(), text.begin(), text.end());
             }
             // Just before IEND, after all the picture data, so the IDAT chunks stay together and
             // the amount of text is what gets refused.
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(end.at), all.begin(), all.end());
         },
         "the file carries more metadata than a picture may (90006 bytes, 90000 of them compressed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages a fresh copy, so the positions taken from `ui` hold and no damage
        // carries over.
        Bytes damaged = ui;
        c.damage(damaged);
        EXPECT_EQ(PngCheck::Problem(damaged), c.problem);
    }
}

// The image store is how the game reads pictures: the picture is refused at once, in one line
// naming the file, and asking again does not read it again.
TEST_F(PngCheckTest, TheStoreRefusesTheFlippedBitPictureNamingTheFileOnce) {
    Bytes damaged = ui;
    damaged[First(chunks, "bKGD").at] ^= 0x01;
    const fs::path file = test::ScratchDir() / "ui.png";
    WriteBytes(file, damaged);

    const ImageId id = ImageStore::Intern(file);
    EXPECT_EQ(ImageStore::Pixels(id), nullptr);
    // The second request must fail as well without logging again, which the count of one line
    // below checks.
    EXPECT_EQ(ImageStore::Pixels(id), nullptr);
    const auto lines = Log::Recent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Log::Level::Error);
    // The expected text uses the normalised path, with any "." or doubled separators taken out.
    EXPECT_EQ(lines[0].text, "Picture " + file.lexically_normal().string() + ": the bKGD chunk at byte " +
                                 std::to_string(First(chunks, "bKGD").at) +
                                 " claims 16777222 bytes, past the end of the file (" +
                                 std::to_string(ui.size()) + " bytes)");
}

TEST_F(PngCheckTest, APictureFileThatIsNoRegularFileIsNotOpenedForDecoding) {
    const fs::path folder = test::ScratchDir();
    const fs::path pipe = folder / "pipe.png";
    // A pipe left by an earlier run would make mkfifo fail; removing a file that is not there is
    // no error.
    fs::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        fs::path path;
        std::string problem;
    };
    // Opening a pipe to read normally waits for a writer, and /dev/zero never ends, so a loader
    // that simply read these would hang the test instead of failing it.
    for (const Case& c : {Case{pipe, "it is a pipe, not a regular file"},
                          Case{"/dev/zero", "it is a device, not a regular file"},
                          Case{folder, "it is a folder, not a regular file"},
                          Case{folder / "nowhere.png", "the file does not exist"}}) {
        SCOPED_TRACE(c.path.string());
        std::string problem;
        EXPECT_FALSE(PngDecoder::Load(c.path, problem));
        EXPECT_EQ(problem, c.problem);
    }
}

} // namespace
} // namespace engine
