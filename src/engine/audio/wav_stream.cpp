#include "engine/audio/wav_stream.hpp"

#include "engine/audio/ima_adpcm.hpp"

#include <algorithm>
#include <cstddef>

namespace engine {

WavStream::~WavStream() {
    Close();
}

bool WavStream::Open(const std::filesystem::path& path, const WavLayout& layout) {
    Close();
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) {
        return false;
    }
    // Reads are large and go straight into the caller's buffer: no copy through a buffer of the file's.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    layout_ = layout;
    if (layout_.adpcm()) {
        blockBytes_.resize(static_cast<std::size_t>(layout_.blockBytes));
        decoded_.resize(static_cast<std::size_t>(layout_.framesPerBlock) *
                        static_cast<std::size_t>(layout_.channels));
    }
    decodedBlock_ = -1;
    return Seek(0);
}

void WavStream::Close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    position_ = 0;
}

bool WavStream::Seek(std::int64_t frame) {
    if (file_ == nullptr) {
        return false;
    }
    position_ = std::clamp<std::int64_t>(frame, 0, layout_.frames);
    if (layout_.adpcm()) {
        return true; // the block is read when the frames are
    }
    const auto at =
        static_cast<off_t>(layout_.dataOffset + static_cast<std::uint64_t>(position_) * layout_.frameBytes());
    return fseeko(file_, at, SEEK_SET) == 0;
}

int WavStream::Read(std::span<std::int16_t> out) {
    if (file_ == nullptr || layout_.channels <= 0) {
        return 0;
    }
    if (layout_.adpcm()) {
        return ReadAdpcm(out);
    }
    const auto channels = static_cast<std::size_t>(layout_.channels);
    const auto frameBytes = static_cast<std::size_t>(layout_.frameBytes());
    const auto wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(out.size() / channels), layout_.frames - position_));
    // The file's bytes land where their 16-bit samples go: at the start of `out` for 16-bit files, in the
    // second half of the samples' room for 8-bit ones, so the conversion runs in place.
    const std::size_t samples = wanted * channels;
    std::byte* bytes = reinterpret_cast<std::byte*>(out.data()) + (layout_.bits == 8 ? samples : 0);
    const std::size_t read = std::fread(bytes, 1, wanted * frameBytes, file_);
    const std::size_t frames = read / frameBytes;
    position_ += static_cast<std::int64_t>(frames);
    if (read % frameBytes != 0) {
        Seek(position_); // a failed read stopped inside a frame: the next read starts at a whole one
    }
    WavFile::ConvertSamples(std::span<const std::byte>(bytes, frames * frameBytes), layout_.bits,
                            out.first(frames * channels));
    return static_cast<int>(frames);
}

bool WavStream::DecodeBlockAt() {
    const std::int64_t block = position_ / layout_.framesPerBlock;
    if (block == decodedBlock_) {
        return true;
    }
    decodedBlock_ = -1;
    const auto at =
        static_cast<off_t>(layout_.dataOffset + static_cast<std::uint64_t>(block) *
                                                    static_cast<std::uint64_t>(layout_.blockBytes));
    if (fseeko(file_, at, SEEK_SET) != 0) {
        return false;
    }
    // The last block may be cut short.
    const std::size_t read = std::fread(blockBytes_.data(), 1, blockBytes_.size(), file_);
    decodedFrames_ = ImaAdpcm::DecodeBlock(std::span(blockBytes_).first(read), layout_.channels, decoded_);
    if (decodedFrames_ <= 0) {
        return false;
    }
    decodedBlock_ = block;
    return true;
}

int WavStream::ReadAdpcm(std::span<std::int16_t> out) {
    const auto channels = static_cast<std::size_t>(layout_.channels);
    std::size_t done = 0; // frames
    while (done < out.size() / channels && position_ < layout_.frames && DecodeBlockAt()) {
        const auto inBlock = static_cast<int>(position_ % layout_.framesPerBlock);
        if (inBlock >= decodedFrames_) {
            break; // a block cut short ends before the frames the header promised
        }
        const std::size_t frames = std::min<std::size_t>(
            {out.size() / channels - done, static_cast<std::size_t>(decodedFrames_ - inBlock),
             static_cast<std::size_t>(layout_.frames - position_)});
        std::copy_n(decoded_.begin() +
                        static_cast<std::ptrdiff_t>(static_cast<std::size_t>(inBlock) * channels),
                    frames * channels, out.begin() + static_cast<std::ptrdiff_t>(done * channels));
        done += frames;
        position_ += static_cast<std::int64_t>(frames);
    }
    return static_cast<int>(done);
}

} // namespace engine
