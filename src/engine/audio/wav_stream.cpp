#include "engine/audio/wav_stream.hpp"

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
    const auto at =
        static_cast<off_t>(layout_.dataOffset + static_cast<std::uint64_t>(position_) * layout_.frameBytes());
    return fseeko(file_, at, SEEK_SET) == 0;
}

int WavStream::Read(std::span<std::int16_t> out) {
    if (file_ == nullptr || layout_.channels <= 0) {
        return 0;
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

} // namespace engine
