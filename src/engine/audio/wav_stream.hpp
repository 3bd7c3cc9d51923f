#pragma once
// Reads a WAV file's samples a stretch at a time from a file it keeps open, for clips streamed from their
// files: seek to a frame, then read frames as interleaved 16-bit samples into the caller's buffer (8-bit
// files converted as WavFile::Parse converts them). It never wraps at the end of the data: what follows
// the last frame is the caller's choice. It holds no samples of its own, but for an IMA ADPCM file the
// block being read, decoded: room for it is made when the file is opened.

#include "engine/audio/wav_file.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <vector>

namespace engine {

class WavStream {
public:
    WavStream() = default;
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;
    ~WavStream();

    // Opens `path`, whose header said `layout` (WavFile::ReadLayout), at its first frame; false when the
    // file cannot be opened.
    bool Open(const std::filesystem::path& path, const WavLayout& layout);
    void Close();
    bool isOpen() const { return file_ != nullptr; }
    const WavLayout& layout() const { return layout_; }
    // The frame the next Read starts at.
    std::int64_t position() const { return position_; }

    // Moves to `frame` (held within the data); false when the file cannot seek.
    bool Seek(std::int64_t frame);
    // Reads as many whole frames as `out` holds, or up to the end of the data; the number of frames read,
    // fewer than asked at the end of the data or when the file cannot be read.
    int Read(std::span<std::int16_t> out);

private:
    // IMA ADPCM: decodes the block that holds position_ unless it is the one decoded; false when the file
    // cannot be read.
    bool DecodeBlockAt();
    int ReadAdpcm(std::span<std::int16_t> out);

    std::FILE* file_ = nullptr;
    WavLayout layout_;
    std::int64_t position_ = 0;
    std::vector<std::byte> blockBytes_; // IMA ADPCM: one block as the file holds it
    std::vector<std::int16_t> decoded_; // and decoded
    std::int64_t decodedBlock_ = -1;    // which block decoded_ holds
    int decodedFrames_ = 0;
};

} // namespace engine
